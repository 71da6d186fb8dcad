#pragma once
// The IO page: the Modbus work mode and slave address, the modes of the two analogue inputs and
// the three digital lines.
#include "pages/pageform.h"
#include "pages/parampage.h"

namespace quillon {

class CDialogModbus : public ParamPage {
    Q_OBJECT
public:
    static constexpr int kTemplate = 134;

    explicit CDialogModbus(DeviceSettings& settings, QWidget* parent = nullptr);

protected:
    void AfterRelabel() override { form.AlignColumns(); }

private:
    PageForm form;
};

}  // namespace quillon
