#pragma once
// Every parameter row of the pages that write, in tab order and each page's collection order:
// what a tool without widgets reads from a listing and writes back. Quick-setup writes nothing of
// its own: its fields are rows of the Server and Base pages.
#include "settings/paramrow.h"

#include <span>
#include <string_view>
#include <vector>

namespace quillon {

std::span<const std::span<const ParamRow>> PageRowTables();

// Every label a page reads from a listing.
std::vector<std::string_view> ListingLabels();

}  // namespace quillon
