#pragma once
// The controls that belong to each working mode; the window shows exactly those of the mode.
#include "control/workingmode.h"

#include <span>

namespace quillon {

std::span<const int> ModeControls(WorkingMode mode);

// The order Tab visits the controls shown in each mode: the window's reading order, row by row,
// except that the port row, where every session starts, comes first. The port row (1125), the
// mode group (1124) and the tab sheet (1007) stand for the fields inside them.
std::span<const int> FocusOrder(WorkingMode mode);

inline constexpr WorkingMode kWorkingModes[] = {WorkingMode::Config, WorkingMode::Communication,
                                                 WorkingMode::Upgrade};

}  // namespace quillon
