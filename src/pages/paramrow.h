#pragma once
// One device parameter of a page, as data: which control shows it, how its listing value fills
// that control and how a change becomes a command. Pages are mostly tables of these.
#include <array>
#include <span>
#include <string_view>

namespace quillon {

enum class ParamKind {
    Text,            // edit; its whole text is the argument
    IpAddress,       // IP address control; its dotted text is the argument
    Choice,          // drop-down filled with `items`; the item equal to the value is selected
    MappedChoice,    // drop-down showing `items`; the entry of `listed` equal to the value is selected
    NumberedChoice,  // drop-down with the items "0", "1", ...; sends the index
    Switch,          // drop-down "Disable" / "Enable"; only "0" selects "Disable"; sends the index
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

// The items "0" to "count - 1" of a NumberedChoice (count up to 16).
std::span<const std::string_view> NumberedItems(int count);

}  // namespace quillon
