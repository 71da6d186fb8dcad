#include "app/pagetable.h"

#include "pages/cdialogconfigex.h"
#include "pages/cdialogguide.h"
#include "pages/cdialogserver.h"
#include "pages/cdialogworking.h"

namespace quillon {

namespace {
template <typename Page> CDialogConfigEx* Make(DeviceSettings& settings)
{
    return new Page(settings);
}

// Pages still to be written stand as plain pages with their title.
constexpr PageEntry kPages[] = {
    {137, 151, &Make<CDialogGuide>},  // Guide
    {130, 152, &Make<CDialogServer>},  // Server
    {132, 153, &Make<CDialogWorking>},  // Base
    {133, 154, &Make<CDialogConfigEx>},  // Advanced
    {136, 155, &Make<CDialogConfigEx>},  // SMS
    {134, 156, &Make<CDialogConfigEx>},  // IO
    {kGpsPageTemplate, 157, &Make<CDialogConfigEx>},  // GPS
};
}  // namespace

std::span<const PageEntry> ParameterPages()
{
    return kPages;
}

}  // namespace quillon
