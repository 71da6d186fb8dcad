#pragma once
// The Quick-setup page's fields. Each stands for a parameter of the Server or Base page and shares
// its slot; the page writes nothing itself, so its rows are those pages' rows on its own controls.
#include "settings/paramrow.h"

#include <span>
#include <string_view>

namespace quillon {

// The eleven fields in fill order, each the row of its parameter with the Quick-setup control.
std::span<const ParamRow> GuideRows();

// What the frame-format list holds until the first fill gives it the listing's items.
inline constexpr std::string_view GuideTemplateSerialModes[] = {"8N1", "8E1", "8O1", "8N2", "8E2", "8O2",
                                                                "7N1", "7E1", "7O1", "7N2", "7E2", "7O2"};

// The entry of the row's tables that a list item stands for, as a listed item or as the word a
// command carries ("7-ODD-1" and "7O1" both give 4 for the frame format); -1 when neither.
int TableIndexOfItem(const ParamRow& row, std::string_view item);

}  // namespace quillon
