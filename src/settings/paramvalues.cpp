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

void ParamValues::Fill(std::string_view text)
{
    FillAll(text, nullptr);
}

void ParamValues::FillAndRemember(std::string_view listing, DeviceSettings& store)
{
    FillAll(listing, &store);
}

// Page by page, each in its own fill order, as the window's pages fill.
void ParamValues::FillAll(std::string_view text, DeviceSettings* store)
{
    const auto tables = PageRowTables();
    std::size_t first = 0;
    for (std::span<const ParamRow> rows : tables) {
        for (const ParamRow* row : FillOrder(rows)) {
            ParamEntry& entry = entries[first + std::size_t(row - rows.data())];
            if (std::optional<ParamState> state = ReadParamState(*row, text)) {
                entry.state = std::move(*state);
                if (store)
                    entry.listed = true;
            } else if (store) {
                entry.listed = false;
            }
            if (store)
                RememberParamState(*store, *row, entry.state);
        }
        first += rows.size();
    }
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
    for (ParamEntry& entry : entries) {
        const std::string_view command = CommandName(entry.row->format);
        const std::string_view label = entry.row->listingLabel;
        if (name.compare(QLatin1String(command.data(), qsizetype(command.size())), Qt::CaseInsensitive) == 0
            || name == QLatin1String(label.data(), qsizetype(label.size())))
            found.push_back(&entry);
    }
    return found;
}

int ParamValues::PageTitleText(int page)
{
    // Server, Base, Advanced, SMS, IO, GPS: the tabs after Quick-setup.
    static constexpr std::array<int, 6> kTitles = {152, 153, 154, 155, 156, 157};
    return page >= 0 && page < int(kTitles.size()) ? kTitles[std::size_t(page)] : 0;
}

}  // namespace quillon
