#pragma once
// The controls that belong to each working mode; the window shows exactly those of the mode.
#include "control/modemhost.h"

#include <span>

namespace quillon {

std::span<const int> ModeControls(WorkingMode mode);

inline constexpr WorkingMode kWorkingModes[] = {WorkingMode::Config, WorkingMode::Communication,
                                                 WorkingMode::Upgrade};

}  // namespace quillon
