#pragma once
// The Server page's parameters: the server count, five servers' addresses and ports, and a DNS
// server per server row, in fill order, which is also the collection order.
#include "settings/paramrow.h"

#include <span>

namespace quillon {

std::span<const ParamRow> ServerRows();

}  // namespace quillon
