#pragma once
// The Advanced page: dial-up settings (PPP user and password, APN, dial and SMS centres, network
// mode and authentication), online/offline activation, and other settings (data escape, TCP frame
// length, timed serial data, device ID and password).
#include "pages/formpage.h"

namespace quillon {

class CDialogOthers : public FormPage {
    Q_OBJECT
public:
    static constexpr int kTemplate = 133;

    explicit CDialogOthers(DeviceSettings& settings, QWidget* parent = nullptr);
};

}  // namespace quillon
