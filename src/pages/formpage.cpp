/*
 * Builds the form on the base page's body and name registry, and realigns its columns before
 * fields are named.
 */
#include "pages/formpage.h"

namespace quillon {

FormPage::FormPage(DeviceSettings& settings, std::span<const ParamRow> rows, std::span<const StaticText> texts,
                   QWidget* parent)
    : ParamPage(settings, rows, texts, parent), form(Body(), Names())
{
}

void FormPage::AfterRelabel()
{
    form.AlignColumns();
}

}  // namespace quillon
