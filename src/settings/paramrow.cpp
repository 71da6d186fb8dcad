/*
 * Interprets parameter rows: turns a listed value into a list selection or into the bytes to show,
 * orders rows for filling and puts together the label of a row's job. The row's kind picks the
 * path, with SelectedIndex serving the drop-down kinds and ShownBytes the text and address kinds.
 */
#include "settings/paramrow.h"

#include "resources/loadtext.h"
#include "settings/ipvalue.h"
#include "settings/listingnumber.h"

#include <algorithm>

namespace quillon {

std::span<const std::string_view> NumberedItems(int count)
{
    static constexpr std::string_view kNumbers[] = {"0", "1", "2",  "3",  "4",  "5",  "6",  "7",
                                                    "8", "9", "10", "11", "12", "13", "14", "15"};
    // Clamped because first() is undefined for a count beyond the array; a negative count gives an
    // empty list.
    return std::span(kNumbers).first(std::size_t(std::clamp(count, 0, int(std::size(kNumbers)))));
}

bool IsDropDown(ParamKind kind)
{
    return kind != ParamKind::Text && kind != ParamKind::IpAddress;
}

std::span<const std::string_view> ListedValues(const ParamRow& row)
{
    return row.kind == ParamKind::MappedChoice ? row.listed : row.items;
}

int IndexOfValue(std::span<const std::string_view> values, std::string_view value)
{
    const auto found = std::find(values.begin(), values.end(), value);
    return found == values.end() ? -1 : int(found - values.begin());
}

int SwitchIndex(std::string_view value)
{
    // An empty or unexpected value also counts as 1.
    return value == "0" ? 0 : 1;
}

int SelectedIndex(const ParamRow& row, std::string_view value)
{
    if (row.kind == ParamKind::Switch)
        return SwitchIndex(value);
    if (row.kind == ParamKind::IndexChoice)
        return IndexInRange(DecimalValue(value), row.items.size());
    // The listed mode is a bit number, and its list position depends on the support mask, which
    // the row does not have; NetworkModeList works it out.
    if (row.kind == ParamKind::NetworkMode)
        return -1;
    const auto values = ListedValues(row);
    // Values beyond the last item are not searched, so an index found here is one the list can
    // show.
    return IndexOfValue(values.first(std::min(values.size(), row.items.size())), value);
}

QByteArray ShownBytes(const ParamRow& row, std::string_view value)
{
    if (row.kind == ParamKind::IpAddress)
        return QByteArray::fromStdString(FormatIpAddress(ParseIpAddress(value)));
    return QByteArray(value.data(), qsizetype(value.size()));
}

std::vector<const ParamRow*> FillOrder(std::span<const ParamRow> rows)
{
    std::vector<const ParamRow*> order;
    for (const ParamRow& row : rows)
        order.push_back(&row);
    // Unset fill numbers are replaced by the row's place, counted from 1. If only the third of
    // three rows sets fill to 1, the positions are 1, 2, 1 and the stable sort gives first, third,
    // second.
    const auto position = [&](const ParamRow* row) { return row->fill != 0 ? row->fill : int(row - rows.data()) + 1; };
    std::stable_sort(order.begin(), order.end(),
                     [&](const ParamRow* a, const ParamRow* b) { return position(a) < position(b); });
    return order;
}

QString JobLabel(const ParamRow& row)
{
    QString label = LoadText(173);
    // Zero marks an unused entry of labelTexts and adds nothing.
    for (int id : row.labelTexts)
        if (id != 0)
            label += LoadText(id);
    return label + QString::fromUtf8(row.labelSuffix.data(), qsizetype(row.labelSuffix.size()));
}

}  // namespace quillon
