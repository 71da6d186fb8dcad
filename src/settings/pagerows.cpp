/*
 * Gathers the row tables of six pages into one array of views, and walks it table by table and row
 * by row to list the labels.
 */
#include "settings/pagerows.h"

#include "settings/gpsrows.h"
#include "settings/modbusrows.h"
#include "settings/othersrows.h"
#include "settings/serverrows.h"
#include "settings/smsrows.h"
#include "settings/workingrows.h"

#include <array>

namespace quillon {

std::span<const std::span<const ParamRow>> PageRowTables()
{
    // Filled on the first call and kept, so the span returned stays valid; it holds views, not
    // copies of rows.
    static const std::array<std::span<const ParamRow>, 6> tables = {
        ServerRows(), WorkingRows(), OthersRows(), SmsRows(), ModbusRows(), GpsRows(),
    };
    return tables;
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
