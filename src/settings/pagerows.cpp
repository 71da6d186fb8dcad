#include "settings/pagerows.h"

namespace quillon {

std::span<const std::span<const ParamRow>> PageRowTables()
{
    return {};
}

std::vector<std::string_view> ListingLabels()
{
    std::vector<std::string_view> labels;
    for (std::span<const ParamRow> rows : PageRowTables())
        for (const ParamRow& row : rows)
            labels.push_back(row.listingLabel);
    return labels;
}

}  // namespace quillon
