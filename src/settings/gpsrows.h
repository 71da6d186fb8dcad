#pragma once
// The parameters of the GPS page (report channel, server and the NMEA
// sentences), in the order the page fills and collects them.
#include "settings/paramrow.h"

#include <span>

namespace quillon {

std::span<const ParamRow> GpsRows();

}  // namespace quillon
