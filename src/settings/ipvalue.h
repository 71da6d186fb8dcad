#pragma once
// IP addresses as the pages show them: a 32-bit address, first octet in the top byte.
// Plain C++, like the listing codec, so that it can be built alone under sanitizers.
#include <cstdint>
#include <string>
#include <string_view>

namespace quillon {

// Reads up to four decimal numbers separated by dots; each keeps its low 8 bits (300 gives 44).
// Reading stops at the first byte that does not continue the pattern, and every octet that was
// not read is 0: "10.1" gives 10.1.0.0, "1..3.4" gives 1.0.0.0, "" and "abc" give 0.0.0.0, and
// anything after a fourth number is ignored. Signs are not numbers here.
std::uint32_t ParseIpAddress(std::string_view text);

// "a.b.c.d", each octet in decimal without leading zeros.
std::string FormatIpAddress(std::uint32_t address);

}  // namespace quillon
