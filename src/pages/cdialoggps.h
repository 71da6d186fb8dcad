#pragma once
// The GPS page: where and how GPS reports go (channel, protocol, interval, server, device ID) and
// which NMEA sentences they carry. Its lists start with items of their own and no selection, until
// a listing fills them.
#include "pages/cdialogconfigex.h"
#include "pages/pageform.h"
#include "pages/paramtable.h"

namespace quillon {

class CDialogGps : public CDialogConfigEx {
    Q_OBJECT
public:
    static constexpr int kTemplate = 139;

    explicit CDialogGps(DeviceSettings& settings, QWidget* parent = nullptr);

protected:
    void FillFromBackup(QByteArrayView text) override;
    void FillFromDevice(QByteArrayView text) override;
    void ChangesToJobs(Job* jobs, int capacity, int* count) override;
    void RelabelControls() override;

private:
    ParamTable params;
    PageForm form;
};

}  // namespace quillon
