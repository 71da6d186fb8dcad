#pragma once
// The options quillon-modem-sim takes, as its parser accepts them: an option missing here is
// refused, so its usage text and its manual page can be checked against this one list.
// --help, -h and --version stand alone before any other and are not in it.
#include "sim/modem_traps.h"

#include <string_view>
#include <utility>

namespace quillon::sim {

// Those of them without a value are the ones the parser takes as flags.
inline constexpr std::string_view kProgramOptions[] = {
    "--power-on-after", "--baud",  "--listen", "--banner-gap", "--restart-delay", "--data-every",
    "--escape-guard",   "--compact", "--fail", "--delay",      "--drop",          "--cut",
    "--split",          "--nul",   "--no-gps", "--nak",        "--trap",          "--leave-out",
    "--split-banners",  "--silent-frame",
};

inline bool IsProgramOption(std::string_view name)
{
    for (std::string_view option : kProgramOptions)
        if (option == name)
            return true;
    return false;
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
