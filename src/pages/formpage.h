#pragma once
// A parameter page laid out as a PageForm: its groups' columns line up again each time its texts
// change language.
#include "pages/pageform.h"
#include "pages/parampage.h"

namespace quillon {

class FormPage : public ParamPage {
    Q_OBJECT
public:
    FormPage(DeviceSettings& settings, std::span<const ParamRow> rows, std::span<const StaticText> texts,
             QWidget* parent = nullptr);

protected:
    void AfterRelabel() override;

    // Where the derived page lays out its groups and rows.
    PageForm& Form() { return form; }

private:
    PageForm form;
};

}  // namespace quillon
