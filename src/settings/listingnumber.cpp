/*
 * Turns listing text into numbers and numbers into list positions. Both readers work from left to
 * right and stop at the first character that is not a digit, keeping what they have read so far.
 */
#include "settings/listingnumber.h"

#include <cctype>
#include <limits>

namespace quillon {

int DecimalValue(std::string_view value)
{
    bool negative = false;
    if (!value.empty() && (value.front() == '-' || value.front() == '+')) {
        negative = value.front() == '-';
        value.remove_prefix(1);
    }
    constexpr long long kLimit = std::numeric_limits<int>::max();
    long long number = 0;
    for (const char c : value) {
        // isdigit is undefined for negative char values, hence the cast for bytes above 0x7F.
        if (!std::isdigit(static_cast<unsigned char>(c)))
            break;
        number = number * 10 + (c - '0');
        // Tested after each digit, so the long long never comes near overflow however long the
        // text is.
        if (number > kLimit)
            return -1;
    }
    return int(negative ? -number : number);
}

std::uint32_t HexMask(std::string_view value)
{
    if (value.starts_with("0x") || value.starts_with("0X"))
        value.remove_prefix(2);
    std::uint32_t mask = 0;
    for (const char c : value) {
        const unsigned char digit = static_cast<unsigned char>(c);
        if (!std::isxdigit(digit))
            break;
        const std::uint32_t nibble = std::isdigit(digit) ? digit - '0' : std::tolower(digit) - 'a' + 10;
        mask = (mask << 4) | nibble;  // the high digits of a wider number fall off the top
    }
    return mask;
}

int IndexInRange(int number, std::size_t count)
{
    // The -1 that DecimalValue gives for too large a number passes through and selects nothing.
    return number >= 0 && std::size_t(number) < count ? number : -1;
}

}  // namespace quillon
