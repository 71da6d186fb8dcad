#include "settings/paramstate.h"

#include "resources/loadtext.h"
#include "settings/devicesettings.h"
#include "settings/devicetext.h"
#include "settings/ipvalue.h"
#include "settings/networkmode.h"
#include "settings/networkmodelist.h"
#include "settings/showvalue.h"
#include "settings/writeifchanged.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace quillon {

namespace {

// SelectedIndex() only decides whether there is a selection; what is stored is the mode's bit,
// since later steps look the mode up by bit and not by its place in the list.
std::optional<ParamState> ReadNetworkMode(std::string_view listing)
{
    const std::optional<NetworkModeList> list = ReadNetworkModeList(listing);
    if (!list)
        return std::nullopt;
    ParamState state;
    state.modeBits = list->bits;
    state.index = list->SelectedIndex() >= 0 ? list->selectedBit : -1;
    return state;
}

// The words a drop-down shows, in item order.
QStringList ItemWords(const ParamRow& row, const ParamState& state)
{
    QStringList words;
    if (row.kind == ParamKind::Switch) {
        for (int text : kSwitchWordTexts)
            words << LoadText(text);
        return words;
    }
    // These words follow the modem's own list, so there are none until a listing has filled
    // modeBits.
    if (row.kind == ParamKind::NetworkMode) {
        for (int bit : state.modeBits)
            words << Latin1(kNetworkModes[std::size_t(bit)]);
        return words;
    }
    for (std::string_view item : row.items)
        words << DeviceText(item);
    return words;
}

// Empty words are skipped but still counted, so the result stays a valid item position and an
// empty input matches nothing.
int IndexOfWord(const QStringList& words, const QString& typed)
{
    for (qsizetype i = 0; i < words.size(); ++i)
        if (!words[i].isEmpty() && words[i].compare(typed, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

std::optional<ParamState> ParseNetworkMode(const ParamState& current, const QString& typed)
{
    for (int bit = 0; bit < int(std::size(kNetworkModes)); ++bit) {
        const QString word = Latin1(kNetworkModes[std::size_t(bit)]);
        // The mode's word, or its number as the modem lists it ("ModelNet mode").
        if (word.isEmpty() || (word.compare(typed, Qt::CaseInsensitive) != 0 && typed != QString::number(bit)))
            continue;
        // Before a listing the modem's list is not known; afterwards only its own modes are offered.
        const auto& bits = current.modeBits;
        // A known mode that the modem's list lacks is refused here, because the control would have
        // no item for it.
        if (!bits.empty() && std::find(bits.begin(), bits.end(), bit) == bits.end())
            return std::nullopt;
        ParamState state = current;
        state.index = bit;
        return state;
    }
    return std::nullopt;
}

std::optional<ParamState> ParseDropDown(const ParamRow& row, const ParamState& current, const QString& typed)
{
    if (row.kind == ParamKind::NetworkMode)
        return ParseNetworkMode(current, typed);
    // The shown words come first; the listing's values are tried only when no word fits. With the
    // items "Normal" and "HEX" listed as "0" and "1", typing "hex" finds item 1 at once and typing
    // "1" finds it through SelectedIndex below.
    int index = IndexOfWord(ItemWords(row, current), typed);
    if (index < 0 && row.kind == ParamKind::Switch) {
        // The English words and the modem's own values are taken whatever the language.
        index = IndexOfWord({QStringLiteral("Disable"), QStringLiteral("Enable")}, typed);
        if (typed == QLatin1String("0") || typed == QLatin1String("1"))
            index = typed.toInt();
    }
    if (index < 0 && row.kind == ParamKind::IndexChoice) {
        // The item's number as the modem lists it. The listing's lenient reading ("abc" reads as 0)
        // would turn a slip such as "disabled" into the first item.
        for (qsizetype item = 0; item < qsizetype(row.items.size()); ++item)
            if (typed == QString::number(item))
                index = int(item);
    } else if (index < 0 && row.kind != ParamKind::Switch) {
        // Switch rows are kept out of this branch: SelectedIndex reads anything but "0" as
        // "Enable", so a misspelt "disabel" would switch the function on instead of being refused.
        const QByteArray bytes = DeviceBytes(typed);
        index = SelectedIndex(row, std::string_view(bytes.constData(), std::size_t(bytes.size())));
    }
    if (index < 0)
        return std::nullopt;
    // Starting from the current state keeps modeBits, which the next parse and the list of allowed
    // words depend on.
    ParamState state = current;
    state.index = index;
    return state;
}

std::optional<ParamState> ParseAddress(const ParamState& current, const QString& typed)
{
    // Anchored at both ends: "$" alone would also take a line end after the last number.
    static const QRegularExpression kAddress(QRegularExpression::anchoredPattern(
        QStringLiteral("(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})")));
    const QRegularExpressionMatch match = kAddress.match(typed);
    if (!match.hasMatch())
        return std::nullopt;
    // Group 0 is the whole match, so the numbers are groups 1 to 4. The pattern alone lets 256 to
    // 999 through; three digits cannot overflow toInt.
    for (int octet = 1; octet <= 4; ++octet)
        if (match.captured(octet).toInt() > 255)
            return std::nullopt;
    ParamState state = current;
    const QByteArray latin = typed.toLatin1();
    // The state takes the formatter's spelling of the address, not the typed one.
    state.text = QByteArray::fromStdString(FormatIpAddress(ParseIpAddress(std::string_view(latin.constData(), std::size_t(latin.size())))));
    return state;
}

// The listing gives a value back only up to its first blank, without its trailing dots and not at
// all when it is longer than its room: any other text would be written again by every restore.
bool ListedWhole(const QByteArray& text)
{
    // The same six characters at which ShowToken ends a value.
    const std::string_view blanks = " \t\n\v\f\r";
    // "abc." would come back as "abc", and a text of 63 bytes as an empty value. An empty text
    // passes.
    return text.size() <= qsizetype(kShowValueRoom) && !text.endsWith('.')
           && std::none_of(text.begin(), text.end(), [&](char c) { return blanks.find(c) != std::string_view::npos; });
}

QString Allowed(const ParamRow& row, const ParamState& current)
{
    if (row.kind == ParamKind::IpAddress)
        return QStringLiteral("an address a.b.c.d, each number 0 to 255");
    if (row.kind == ParamKind::Text)
        return QStringLiteral("a text of up to %1 bytes without blanks and not ending in a dot: the modem lists no "
                              "other text whole, so every restore would write it again")
            .arg(kShowValueRoom);
    QStringList words = ItemWords(row, current);
    if (row.kind == ParamKind::NetworkMode && words.isEmpty())
        for (const ParamChoice& choice : ParamChoices(row))
            words << choice.word;
    words.removeAll(QString());
    return QStringLiteral("one of: ") + words.join(QStringLiteral(", "));
}

}  // namespace

// A named row always yields a state, even when its value is empty or matches no item; the index is
// then -1 and replaces the earlier selection. Only a label that is not found, or has no CR LF
// after it, leaves the control alone.
std::optional<ParamState> ReadParamState(const ParamRow& row, std::string_view listing)
{
    if (row.kind == ParamKind::NetworkMode)
        return ReadNetworkMode(listing);
    std::string value;
    if (!FindShowValue(listing, row.listingLabel, value))
        return std::nullopt;
    ParamState state;
    if (row.kind == ParamKind::Text)
        state.text = DeviceBytes(DeviceText(value));
    else if (row.kind == ParamKind::IpAddress)
        state.text = ShownBytes(row, value);
    else
        state.index = SelectedIndex(row, value);
    return state;
}

QString ShownValue(const ParamRow& row, const ParamState& state)
{
    if (!IsDropDown(row.kind))
        return DeviceText(state.text);
    // The index is a bit here, so ItemWords would be the wrong table: with modeBits {0, 2} and bit
    // 2 selected, it holds only two words and position 2 is past its end.
    if (row.kind == ParamKind::NetworkMode)
        return state.index >= 0 && state.index < int(std::size(kNetworkModes))
                   ? Latin1(kNetworkModes[std::size_t(state.index)])
                   : QString();
    const QStringList words = ItemWords(row, state);
    return state.index >= 0 && state.index < words.size() ? words[state.index] : QString();
}

void RememberParamState(DeviceSettings& store, const ParamRow& row, const ParamState& state)
{
    const std::string_view slot = CommandName(row.format);
    if (IsDropDown(row.kind))
        store.RememberIndex(slot, state.index);
    else
        store.RememberText(slot, state.text);
}

bool CollectParamState(DeviceSettings& store, const ParamRow& row, const ParamState& state, QByteArray& command)
{
    const std::string_view slot = CommandName(row.format);
    // A row without commands sends the index itself, which for a network mode is the bit.
    if (IsDropDown(row.kind))
        return CollectIndex(store, slot, state.index, row.commands, row.format, command);
    return CollectText(store, slot, state.text, row.format, command);
}

// The length and blank rules for a text are checked on the device's bytes, not on the typed
// characters, because the listing's limit counts bytes. `error` may be null and is written only
// when the value is refused.
std::optional<ParamState> ParseParamValue(const ParamRow& row, const ParamState& current, const QString& typed,
                                          QString* error)
{
    std::optional<ParamState> state;
    if (IsDropDown(row.kind)) {
        state = ParseDropDown(row, current, typed);
    } else if (row.kind == ParamKind::IpAddress) {
        state = ParseAddress(current, typed);
    } else if (const QByteArray bytes = DeviceBytes(typed); ListedWhole(bytes)) {
        state = current;
        state->text = bytes;
    }
    if (!state && error)
        *error = Allowed(row, current);
    return state;
}

QString ListedForm(const ParamRow& row, const ParamState& state)
{
    if (!IsDropDown(row.kind))
        return DeviceText(state.text);
    const auto values = ListedValues(row);
    if ((row.kind == ParamKind::Choice || row.kind == ParamKind::MappedChoice) && std::size_t(state.index) < values.size())
        return DeviceText(values[std::size_t(state.index)]);
    return QString::number(state.index);
}

std::vector<ParamChoice> ParamChoices(const ParamRow& row)
{
    const auto listed = [&row](int index) {
        ParamState item;
        item.index = index;
        return ListedForm(row, item);
    };
    std::vector<ParamChoice> choices;
    if (row.kind == ParamKind::NetworkMode) {
        for (int bit = 0; bit < int(std::size(kNetworkModes)); ++bit)
            if (!kNetworkModes[std::size_t(bit)].empty())
                choices.push_back({Latin1(kNetworkModes[std::size_t(bit)]), listed(bit)});
    } else if (IsDropDown(row.kind)) {
        const QStringList words = ItemWords(row, {});
        for (qsizetype item = 0; item < words.size(); ++item)
            choices.push_back({words[item], listed(int(item))});
    }
    return choices;
}

}  // namespace quillon
