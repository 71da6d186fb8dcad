#pragma once
// The SMS page: four groups of backup phone numbers, the SMS backup's format and switch,
// configuration by SMS with its password, and the display of SMS contents.
#include "pages/pageform.h"
#include "pages/parampage.h"

namespace quillon {

class CDialogSms : public ParamPage {
    Q_OBJECT
public:
    static constexpr int kTemplate = 136;

    explicit CDialogSms(DeviceSettings& settings, QWidget* parent = nullptr);

protected:
    void AfterRelabel() override { form.AlignColumns(); }

private:
    PageForm form;
};

}  // namespace quillon
