#pragma once
// The GPS page: where and how GPS reports go (channel, protocol, interval, server, device ID) and
// which NMEA sentences they carry. Its lists start with items of their own and no selection, until
// a listing fills them.
#include "pages/formpage.h"

namespace quillon {

class CDialogGps : public FormPage {
    Q_OBJECT
public:
    static constexpr int kTemplate = 139;

    explicit CDialogGps(DeviceSettings& settings, QWidget* parent = nullptr);
};

}  // namespace quillon
