/*
 * Holds the fixed table of parameter pages and hands it out as a view; no page exists until a
 * caller runs an entry's create function with the device settings.
 */
#include "app/pagetable.h"

#include "pages/cdialogconfigex.h"
#include "pages/cdialogguide.h"
#include "pages/cdialogserver.h"
#include "pages/cdialogworking.h"
#include "pages/cdialoggps.h"
#include "pages/cdialogmodbus.h"
#include "pages/cdialogothers.h"
#include "pages/cdialogsms.h"

namespace quillon {

namespace {
// Gives every page class a function of one signature, so the table can hold plain pointers. The
// page is made without a parent here, so the caller must take ownership.
template <typename Page> CDialogConfigEx* Make(DeviceSettings& settings)
{
    return new Page(settings);
}

constexpr PageEntry kPages[] = {
    {137, 151, &Make<CDialogGuide>},                        // Guide
    {130, 152, &Make<CDialogServer>},                       // Server
    {132, 153, &Make<CDialogWorking>},                      // Base
    {CDialogOthers::kTemplate, 154, &Make<CDialogOthers>},  // Advanced
    {CDialogSms::kTemplate, 155, &Make<CDialogSms>},        // SMS
    {CDialogModbus::kTemplate, 156, &Make<CDialogModbus>},  // IO
    {kGpsPageTemplate, 157, &Make<CDialogGps>},             // GPS
};
}  // namespace

std::span<const PageEntry> ParameterPages()
{
    return kPages;
}

}  // namespace quillon
