#include "cli/settingsfilecheck.h"

#include "settings/devicetext.h"
#include "settings/pagerows.h"
#include "settings/paramstate.h"
#include "settings/showvalue.h"

#include <QStringList>

#include <algorithm>
#include <optional>
#include <string>

namespace quillon::cli {

namespace {

// The value of the line starting at `line` as a restore reads it; a token too long for the
// listing's room reads as empty there, so it is given whole for the check to refuse.
QString FileValue(std::string_view line)
{
    std::string value;
    ExtractShowValue(line, value);
    const std::string_view token = ShowToken(line.substr(0, line.find("\r\n")));
    if (token.size() > kShowValueRoom)
        value = token;
    return DeviceText(QByteArrayView(value.data(), qsizetype(value.size())));
}

int LineAt(std::string_view text, std::size_t offset)
{
    return int(std::count(text.begin(), text.begin() + std::ptrdiff_t(offset), '\n')) + 1;
}

// What a drop-down row takes in a file: its values as the modem lists them, a number with the word
// it stands for.
QString ListedChoices(const ParamRow& row, const ParamState& read)
{
    std::vector<int> indexes = read.modeBits;
    if (row.kind != ParamKind::NetworkMode) {
        const std::size_t count = row.kind == ParamKind::Switch ? 2 : std::min(ListedValues(row).size(), row.items.size());
        for (std::size_t index = 0; index < count; ++index)
            indexes.push_back(int(index));
    }
    QStringList choices;
    for (int index : indexes) {
        ParamState state;
        state.index = index;
        choices << ListedForm(row, state);
        if (row.kind == ParamKind::NetworkMode || row.kind == ParamKind::Switch || row.kind == ParamKind::IndexChoice)
            choices.last() += QStringLiteral(" (%1)").arg(ShownValue(row, state));
    }
    return QStringLiteral("one of: ") + choices.join(QStringLiteral(", "));
}

}  // namespace

std::vector<FileProblem> CheckSettingsText(const QString& file, QByteArrayView text)
{
    const std::string_view listing(text.data(), std::size_t(text.size()));
    std::vector<FileProblem> problems;
    for (std::span<const ParamRow> rows : PageRowTables()) {
        for (const ParamRow& row : rows) {
            const std::optional<ParamState> read = ReadParamState(row, listing);
            if (!read)
                continue;
            const std::size_t at = ShowValueAt(listing, row.listingLabel);
            const QString value = FileValue(listing.substr(at));
            QString accepts;
            const std::optional<ParamState> typed = ParseParamValue(row, *read, value, &accepts);
            if (typed && typed->index == read->index && typed->text == read->text)
                continue;
            if (typed)
                accepts = QStringLiteral("'%1', as the modem lists it").arg(ListedForm(row, *typed));
            else if (IsDropDown(row.kind))
                accepts = ListedChoices(row, *read);
            problems.push_back({file, LineAt(listing, at), Latin1(row.listingLabel), value, accepts, {}});
        }
    }
    std::stable_sort(problems.begin(), problems.end(),
                     [](const FileProblem& a, const FileProblem& b) { return a.line < b.line; });
    return problems;
}

}  // namespace quillon::cli
