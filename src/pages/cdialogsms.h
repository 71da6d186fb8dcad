#pragma once
// The SMS page: four groups of backup phone numbers, the SMS backup's format and switch,
// configuration by SMS with its password, and the display of SMS contents.
#include "pages/formpage.h"

namespace quillon {

class CDialogSms : public FormPage {
    Q_OBJECT
public:
    static constexpr int kTemplate = 136;

    explicit CDialogSms(DeviceSettings& settings, QWidget* parent = nullptr);
};

}  // namespace quillon
