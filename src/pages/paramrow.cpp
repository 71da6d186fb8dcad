/*
 * Supplies the texts of numbered lists as a view of one static table, so the span stays valid
 * after the call.
 */
#include "pages/paramrow.h"

#include <algorithm>

namespace quillon {

std::span<const std::string_view> NumberedItems(int count)
{
    static constexpr std::string_view kNumbers[] = {"0", "1", "2",  "3",  "4",  "5",  "6",  "7",
                                                    "8", "9", "10", "11", "12", "13", "14", "15"};
    // Clamped to the table: 20 gives all 16 items, -1 none.
    return std::span(kNumbers).first(std::size_t(std::clamp(count, 0, int(std::size(kNumbers)))));
}

}  // namespace quillon
