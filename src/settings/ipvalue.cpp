/*
 * Converts between dotted text and a 32-bit address by shifting each octet to its place, the first
 * by 24 bits and the last by 0.
 */
#include "settings/ipvalue.h"

namespace quillon {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

std::uint32_t ParseIpAddress(std::string_view text)
{
    std::uint32_t address = 0;
    std::size_t at = 0;
    for (int octet = 0; octet < 4; ++octet) {
        if (octet > 0) {
            if (at >= text.size() || text[at] != '.')
                break;
            // The dot is passed before the digit check, so "10." stops here with the second octet
            // still 0.
            ++at;
        }
        if (at >= text.size() || !IsDigit(text[at]))
            break;
        // Kept modulo 256 while reading, so that any number of digits gives its low 8 bits.
        std::uint32_t number = 0;
        // Reducing at each digit avoids overflow: 300 goes 3, 30, then 300 & 0xFF = 44.
        for (; at < text.size() && IsDigit(text[at]); ++at)
            number = (number * 10 + std::uint32_t(text[at] - '0')) & 0xFF;
        address |= number << (8 * (3 - octet));
    }
    return address;
}

std::string FormatIpAddress(std::uint32_t address)
{
    std::string text;
    for (int octet = 0; octet < 4; ++octet) {
        if (octet > 0)
            text += '.';
        text += std::to_string((address >> (8 * (3 - octet))) & 0xFF);
    }
    return text;
}

}  // namespace quillon
