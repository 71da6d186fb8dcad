#pragma once
// One device parameter of a page, as data: which control shows it, how its listing value fills
// that control and how a change becomes a command. Pages are mostly tables of these.
#include <QByteArray>
#include <QString>

#include <array>
#include <span>
#include <string_view>
#include <vector>

namespace quillon {

enum class ParamKind {
    Text,            // edit; its whole text is the argument
    IpAddress,       // IP address control; its dotted text is the argument
    Choice,          // drop-down filled with `items`; the item equal to the value is selected
    MappedChoice,    // drop-down showing `items`; the entry of `listed` equal to the value is selected
    NumberedChoice,  // drop-down with the items "0", "1", ...; sends the index
    Switch,          // drop-down "Disable" / "Enable"; only "0" selects "Disable"; sends the index
    IndexChoice,     // drop-down showing `items`; the value read as a decimal number selects that index
                     // (none outside the items); sends the index
    NetworkMode,     // drop-down of the supported network modes (networkmodelist.h); its state and its
                     // argument are the selected mode's bit, not its list position
};

struct ParamRow {
    int control = 0;  // the control's number on its page
    ParamKind kind = ParamKind::Text;
    std::string_view listingLabel{};  // as the modem lists it
    std::string_view format{};        // "AT+IPAD=%s\r\n"; the slot is the command's name
    int jobType = 0;
    std::array<int, 2> labelTexts{};  // strings after "Set" in the job's label; 0: none
    std::string_view labelSuffix{};   // a literal after them ("DNS")
    std::span<const std::string_view> items{};     // what a drop-down shows, in order
    std::span<const std::string_view> listed{};    // MappedChoice: the listing value of each item
    // The argument of each item: Choice rows name their items or a parallel table, MappedChoice rows
    // sending "%s" their `listed` values; empty: the index as a number.
    std::span<const std::string_view> commands{};
    int fill = 0;  // position in the fill order when it differs from the row's (1 = first)
};

// Shorthands for the row tables: a plain row of `kind` with its label texts.
constexpr ParamRow SimpleRow(ParamKind kind, int control, std::string_view label, std::string_view format, int job,
                             std::array<int, 2> texts)
{
    return {.control = control, .kind = kind, .listingLabel = label, .format = format, .jobType = job,
            .labelTexts = texts};
}
constexpr ParamRow TextRow(int control, std::string_view label, std::string_view format, int job,
                           std::array<int, 2> texts)
{
    return SimpleRow(ParamKind::Text, control, label, format, job, texts);
}
constexpr ParamRow SwitchRow(int control, std::string_view label, std::string_view format, int job,
                             std::array<int, 2> texts)
{
    return SimpleRow(ParamKind::Switch, control, label, format, job, texts);
}

// The items "0" to "count - 1" of a NumberedChoice (count up to 16).
std::span<const std::string_view> NumberedItems(int count);

// The value rules, free of widgets, so that a page and a tool without a window read a listing
// and produce commands the same way.

// Whether the row is shown by a drop-down (its state is an index) rather than a text.
bool IsDropDown(ParamKind kind);
// The values a drop-down row's items stand for in a listing, in item order.
std::span<const std::string_view> ListedValues(const ParamRow& row);
// The first entry equal to `value` byte for byte; -1 when none is.
int IndexOfValue(std::span<const std::string_view> values, std::string_view value);
// A Switch: only "0" selects "Disable" (0); anything else "Enable" (1).
int SwitchIndex(std::string_view value);
// The string-table numbers of a Switch's items, "Disable" and "Enable", in item order.
inline constexpr int kSwitchWordTexts[] = {171, 172};
// The item a listing value selects: the first whose listed value equals it byte for byte; a
// Switch selects "Disable" only for "0"; an IndexChoice the item at the value's number; -1 when none
// matches. A NetworkMode row needs two values: see ReadNetworkModeList.
int SelectedIndex(const ParamRow& row, std::string_view value);
// The bytes a text or IP address row shows for a listing value (an address as "a.b.c.d").
QByteArray ShownBytes(const ParamRow& row, std::string_view value);
// The rows in the order a listing fills them (`fill`, else their own position).
std::vector<const ParamRow*> FillOrder(std::span<const ParamRow> rows);
// The label of a row's write job: "Set" and the row's texts in the calling thread's language.
QString JobLabel(const ParamRow& row);

}  // namespace quillon
