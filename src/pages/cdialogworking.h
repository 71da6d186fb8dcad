#pragma once
// The Base page: work mode, the device's identity, reconnection and heartbeat timing, the custom
// register and heartbeat packets, the serial line, the debug level and the keep-alive method. Its
// work mode, serial, identity and packet fields are mirrored on the Quick-setup page.
#include "pages/parampage.h"

namespace quillon {

class CDialogWorking : public ParamPage {
    Q_OBJECT
public:
    static constexpr int kTemplate = 132;

    explicit CDialogWorking(DeviceSettings& settings, QWidget* parent = nullptr);
};

}  // namespace quillon
