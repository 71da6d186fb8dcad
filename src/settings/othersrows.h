#pragma once
// The parameters of the Advanced page (dial-up, activation and other settings), in the order the
// page fills and collects them.
#include "settings/paramrow.h"

#include <span>

namespace quillon {

std::span<const ParamRow> OthersRows();

}  // namespace quillon
