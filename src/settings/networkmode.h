#pragma once
// The network modes of the Advanced page: the labels under which the modem lists the modes it
// supports and the one it is in, and each mode's text by its bit number.
#include <iterator>
#include <string_view>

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

}  // namespace quillon
