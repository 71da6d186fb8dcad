#pragma once
// The parameters of the IO page (Modbus, analogue and digital lines), in the
// order the page fills and collects them.
#include "settings/paramrow.h"

#include <span>

namespace quillon {

std::span<const ParamRow> ModbusRows();

}  // namespace quillon
