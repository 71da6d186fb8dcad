#include "settings/paramvalues.h"

#include "settings/pagerows.h"
#include "settings/writeifchanged.h"

#include <array>

namespace quillon {

namespace {

// What a row's control holds before any listing named it. An address control reads its blank
// numbers as 0, so a row the device never listed is "0.0.0.0" there, and so it is here.
ParamState BlankState(const ParamRow& row)
{
    ParamState state;
    if (row.kind == ParamKind::IpAddress)
        state.text = ShownBytes(row, {});
    return state;
}

}  // namespace

ParamValues::ParamValues()
{
    const auto tables = PageRowTables();
    for (std::size_t page = 0; page < tables.size(); ++page)
        for (const ParamRow& row : tables[page])
            entries.push_back({int(page), &row, BlankState(row), false});
}

int ParamValues::Fill(std::string_view text)
{
    return FillAll(text, nullptr);
}

void ParamValues::FillAndRemember(std::string_view listing, DeviceSettings& store)
{
    FillAll(listing, &store);
}

// Page by page, each in its own fill order, as the window's pages fill. With a store the text is
// the device's listing: what it names is what the modem has, and is remembered as its value.
int ParamValues::FillAll(std::string_view text, DeviceSettings* store)
{
    int named = 0;
    const auto tables = PageRowTables();
    std::size_t first = 0;
    for (std::span<const ParamRow> rows : tables) {
        for (const ParamRow* row : FillOrder(rows)) {
            ParamEntry& entry = entries[first + std::size_t(row - rows.data())];
            std::optional<ParamState> state = ReadParamState(*row, text);
            if (state) {
                entry.state = std::move(*state);
                ++named;
            }
            if (store) {
                entry.listed = state.has_value();
                RememberParamState(*store, *row, entry.state);
            }
        }
        first += rows.size();
    }
    return named;
}

std::vector<ParamChange> ParamValues::Collect(DeviceSettings& store)
{
    std::vector<ParamChange> changes;
    for (const ParamEntry& entry : entries) {
        QByteArray command;
        if (CollectParamState(store, *entry.row, entry.state, command))
            changes.push_back({entry.row, command});
    }
    return changes;
}

std::vector<ParamEntry*> ParamValues::Find(const QString& name)
{
    std::vector<ParamEntry*> found;
    for (ParamEntry& entry : entries)
        if (Names(*entry.row, name))
            found.push_back(&entry);
    return found;
}

bool ParamValues::Names(const ParamRow& row, const QString& name)
{
    const std::string_view command = CommandName(row.format);
    const std::string_view label = row.listingLabel;
    return name.compare(QLatin1String(command.data(), qsizetype(command.size())), Qt::CaseInsensitive) == 0
           || name == QLatin1String(label.data(), qsizetype(label.size()));
}

int ParamValues::PageTitleText(int page)
{
    // Server, Base, Advanced, SMS, IO, GPS: the tabs after Quick-setup.
    static constexpr std::array<int, 6> kTitles = {152, 153, 154, 155, 156, 157};
    return page >= 0 && page < int(kTitles.size()) ? kTitles[std::size_t(page)] : 0;
}

}  // namespace quillon
