#pragma once
// The GPS page: where and how GPS reports go (channel, protocol, interval, server, device ID) and
// which NMEA sentences they carry. Its lists start with items of their own and no selection, until
// a listing fills them.
#include "pages/pageform.h"
#include "pages/parampage.h"

namespace quillon {

class CDialogGps : public ParamPage {
    Q_OBJECT
public:
    static constexpr int kTemplate = 139;

    explicit CDialogGps(DeviceSettings& settings, QWidget* parent = nullptr);

protected:
    void AfterRelabel() override { form.AlignColumns(); }

private:
    PageForm form;
};

}  // namespace quillon
