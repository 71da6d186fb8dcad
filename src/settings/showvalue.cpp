#include "settings/showvalue.h"

namespace quillon {

namespace {

// White space as the C locale knows it; bytes of 0x80 and above are never white space.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view UpToNul(std::string_view text)
{
    return text.substr(0, text.find('\0'));
}

// The scan "%*[^:]:%s": at least one byte before the first colon, then the colon, white space
// skipped, the token up to the next white space.
std::string_view TokenAfterColon(std::string_view line)
{
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return {};
    std::string_view rest = line.substr(colon + 1);
    std::size_t start = 0;
    while (start < rest.size() && IsSpace(rest[start]))
        ++start;
    rest.remove_prefix(start);
    std::size_t length = 0;
    while (length < rest.size() && !IsSpace(rest[length]))
        ++length;
    if (length > kShowValueRoom)
        return {};
    return rest.substr(0, length);
}

std::string_view WithoutTrailingDotsAndSpaces(std::string_view token)
{
    while (!token.empty() && (token.back() == '.' || token.back() == ' '))
        token.remove_suffix(1);
    return token;
}

}  // namespace

bool ExtractShowValue(std::string_view at, std::string& value)
{
    at = UpToNul(at);
    const std::size_t lineEnd = at.find("\r\n");
    if (lineEnd == std::string_view::npos)
        return false;
    value.assign(WithoutTrailingDotsAndSpaces(TokenAfterColon(at.substr(0, lineEnd))));
    return true;
}

bool FindShowValue(std::string_view listing, std::string_view label, std::string& value)
{
    listing = UpToNul(listing);
    const std::size_t at = listing.find(label);
    if (at == std::string_view::npos)
        return false;
    return ExtractShowValue(listing.substr(at), value);
}

}  // namespace quillon
