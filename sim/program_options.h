#pragma once
// The options quillon-modem-sim takes, as its parser accepts them: an option missing here is
// refused, so its usage text and its manual page can be checked against this one list.
// --help, -h and --version stand alone before any other and are not in it.
#include "sim/modem_traps.h"

#include <string_view>
#include <utility>

namespace quillon::sim {

struct ProgramOption {
    std::string_view name;
    bool takesValue;
};

inline constexpr ProgramOption kProgramOptions[] = {
    {"--power-on-after", true}, {"--baud", true},        {"--listen", true},       {"--banner-gap", true},
    {"--restart-delay", true},  {"--data-every", true},  {"--escape-guard", true}, {"--compact", false},
    {"--fail", true},           {"--delay", true},       {"--drop", true},         {"--cut", true},
    {"--split", true},          {"--nul", false},        {"--no-gps", false},      {"--nak", true},
    {"--trap", true},           {"--leave-out", true},   {"--split-banners", true}, {"--silent-frame", true},
};

inline const ProgramOption* FindProgramOption(std::string_view name)
{
    for (const ProgramOption& option : kProgramOptions)
        if (option.name == name)
            return &option;
    return nullptr;
}

// --trap NAME: each name and the trap it switches on.
inline constexpr std::pair<std::string_view, bool ModemTraps::*> kTrapNames[] = {
    {"longer-labels-first", &ModemTraps::longerLabelsFirst},
    {"no-show-marker", &ModemTraps::withoutShowMarker},
    {"line-after-ok", &ModemTraps::lineAfterVerdict},
    {"oversized-listing", &ModemTraps::oversizedListing},
    {"no-mgsm-init", &ModemTraps::withoutMgsmInit},
    {"two-line-greeting", &ModemTraps::twoLineGreeting},
    {"wrong-banner-first", &ModemTraps::wrongBannerFirst},
    {"h-in-noise", &ModemTraps::hInPowerOnNoise},
    {"support-mask", &ModemTraps::scatteredSupportMask},
};

}  // namespace quillon::sim
