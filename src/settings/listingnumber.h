#pragma once
// Listing values that some rows read as numbers rather than compare as text.
#include <cstdint>
#include <string_view>

namespace quillon {

// An optional sign and the decimal digits after it, as the modem's own tools read a number: no digit
// reads as 0 ("abc" is 0), anything after the digits is ignored. A number beyond int reads as -1,
// which stands for no item of any list.
int DecimalValue(std::string_view value);

// Hexadecimal digits after an optional "0x" or "0X"; no digit reads as 0. Only the low 32 bits
// count (the last eight digits): a wider number keeps them and drops the rest.
std::uint32_t HexMask(std::string_view value);

// The item a number selects in a list of `count` items: the number itself, or -1 outside the list.
int IndexInRange(int number, std::size_t count);

}  // namespace quillon
