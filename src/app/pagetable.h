#pragma once
// The parameter pages of the tab control, in tab order: the page's dialog template, the text of its
// tab title and how to make it. A page joins the window by its line here.
#include <span>

namespace quillon {

class CDialogConfigEx;
class DeviceSettings;

struct PageEntry {
    int templateId;
    int titleText;
    CDialogConfigEx* (*create)(DeviceSettings& settings);
};

std::span<const PageEntry> ParameterPages();

// The GPS page's template: its tab can be chosen only when the device reports GPS.
inline constexpr int kGpsPageTemplate = 139;

}  // namespace quillon
