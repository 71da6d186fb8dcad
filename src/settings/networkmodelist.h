#pragma once
// The network-mode list of the Advanced page. The modem lists which modes it supports as a bit mask
// ("ModelNet support", hexadecimal) and its mode as a bit number ("ModelNet mode"); the list shows
// the supported modes only, so a list position means nothing across modems. The mode is therefore
// remembered, compared and sent as its bit.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace quillon {

// The list a listing gives: the supported bits in increasing order, and the selected one.
struct NetworkModeList {
    std::vector<int> bits;
    int selectedBit = -1;  // -1: the mode is not among them (or negative): no selection

    int SelectedIndex() const;  // the list position of selectedBit, -1 when none
};

// From a support mask and a mode number.
NetworkModeList MakeNetworkModeList(std::uint32_t mask, int mode);
// From a listing; nothing when either label or its line end is missing, so the list stays as it was.
std::optional<NetworkModeList> ReadNetworkModeList(std::string_view listing);

}  // namespace quillon
