#pragma once
// The IO page: the Modbus work mode and slave address, the modes of the two analogue inputs and
// the three digital lines.
#include "pages/formpage.h"

namespace quillon {

class CDialogModbus : public FormPage {
    Q_OBJECT
public:
    static constexpr int kTemplate = 134;

    explicit CDialogModbus(DeviceSettings& settings, QWidget* parent = nullptr);
};

}  // namespace quillon
