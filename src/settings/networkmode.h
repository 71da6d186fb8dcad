#pragma once
// The network-mode list of the Advanced page. The modem lists which modes it supports as a bit mask
// ("ModelNet support", hexadecimal) and its mode as a bit number ("ModelNet mode"); the list shows
// the supported modes only, so a list position means nothing across modems. The mode is therefore
// remembered, compared and sent as its bit.
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace quillon {

inline constexpr std::string_view kNetworkSupportLabel = "ModelNet support";
inline constexpr std::string_view kNetworkModeLabel = "ModelNet mode";

// The 32 modes by bit number; bit 31's text is empty.
inline constexpr std::string_view kNetworkModes[] = {
    "Auto",                "Force 3G",           "Force 2G",            "Prefer 3G",
    "Prefer 2G",           "Only 3G/2G",         "Force 4G",            "Prefer 4G",
    "Prefer LTE/TD/GSM",   "Prefer LTE/EVDO/CDMA", "Prefer EVDO/CDMA",  "Prefer TD/GSM",
    "Force LTE",           "Force TD",           "Force TD/WCDMA",      "Force TD/WCDMA/GSM",
    "Force LTE/TD/WCDMA",  "Force EVDO",         "Force LTE/EVDO",      "Force EVDO/CDMA",
    "Force WCDMA",         "Force WCDMA/GSM",    "Force LTE/WCDMA/GSM", "Force LTE/TD/GSM",
    "Force LTE/EVDO/CDMA", "Force TD/GSM",       "Force LTE/TD",        "Force LTE/WCDMA",
    "Force GSM/CDMA",      "Force CDMA",         "Force GSM",           "",
};
static_assert(std::size(kNetworkModes) == 32);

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
