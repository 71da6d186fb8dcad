/*
 * Builds the Quick-setup rows on first use by copying, for each field, the Server or Base row
 * whose command name equals the field's slot, then putting the page's own control on the copy.
 * Later calls return the same vector, so pointers into it stay valid.
 */
#include "settings/guiderows.h"

#include "settings/serverrows.h"
#include "settings/workingrows.h"
#include "settings/writeifchanged.h"

#include <algorithm>
#include <vector>

namespace quillon {

namespace {

struct GuideField {
    int control;
    std::string_view slot;
};

constexpr GuideField kFields[] = {
    {1062, "MODE"}, {1063, "IPR"},   {1064, "SERMODE"}, {1065, "IDNT"},     {1066, "PHONE"},    {1068, "IPAD"},
    {1069, "PORT"}, {1070, "IPSEC"}, {1071, "PTSEC"},   {1073, "CONNRGST"}, {1074, "LINKRGST"},
};

ParamRow RowOfSlot(std::string_view slot)
{
    for (std::span<const ParamRow> rows : {ServerRows(), WorkingRows()}) {
        const auto found = std::find_if(rows.begin(), rows.end(),
                                        [&](const ParamRow& row) { return CommandName(row.format) == slot; });
        if (found != rows.end())
            return *found;
    }
    // A slot found in neither table gives a default row, so each slot in kFields must match a
    // command name there.
    return {};
}

}  // namespace

std::span<const ParamRow> GuideRows()
{
    static const std::vector<ParamRow> rows = [] {
        std::vector<ParamRow> made;
        for (const GuideField& field : kFields) {
            ParamRow row = RowOfSlot(field.slot);
            row.control = field.control;
            // Zero makes FillOrder use the row's place here, not the order number of the page it
            // came from.
            row.fill = 0;
            made.push_back(row);
        }
        return made;
    }();
    return rows;
}

int TableIndexOfItem(const ParamRow& row, std::string_view item)
{
    const int listed = IndexOfValue(row.items, item);
    return listed >= 0 ? listed : IndexOfValue(row.commands, item);
}

}  // namespace quillon
