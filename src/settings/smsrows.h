#pragma once
// The parameters of the SMS page (backup phone numbers, SMS backup,
// configuration by SMS), in the order the page fills and collects them.
#include "settings/paramrow.h"

#include <span>

namespace quillon {

std::span<const ParamRow> SmsRows();

}  // namespace quillon
