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

std::string_view TokenAfterColon(std::string_view line)
{
    const std::string_view token = ShowToken(line);
    return token.size() > kShowValueRoom ? std::string_view() : token;
}

std::string_view WithoutTrailingDotsAndSpaces(std::string_view token)
{
    while (!token.empty() && (token.back() == '.' || token.back() == ' '))
        token.remove_suffix(1);
    return token;
}

// Where `label` starts a line and only blanks stand between it and the colon. Labels occur inside
// longer ones ("Server's Ip" in "Dns Server's Ip") and inside values ("Work Mode:UDP" as a fixed
// text), so a line of the label's own is worth more than the first occurrence.
std::size_t LabelLine(std::string_view listing, std::string_view label)
{
    if (label.empty())
        return std::string_view::npos;
    for (std::size_t at = listing.find(label); at != std::string_view::npos; at = listing.find(label, at + 1)) {
        if (at != 0 && listing[at - 1] != '\n')
            continue;
        std::size_t after = at + label.size();
        while (after < listing.size() && (listing[after] == ' ' || listing[after] == '\t'))
            ++after;
        if (after < listing.size() && listing[after] == ':')
            return at;
    }
    return std::string_view::npos;
}

}  // namespace

// At least one byte before the first colon, then the colon, white space skipped, the token up to
// the next white space.
std::string_view ShowToken(std::string_view line)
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
    return rest.substr(0, length);
}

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
    const std::size_t at = ShowValueAt(listing, label);
    if (at == std::string_view::npos)
        return false;
    return ExtractShowValue(listing.substr(at), value);
}

std::size_t ShowValueAt(std::string_view listing, std::string_view label)
{
    listing = UpToNul(listing);
    const std::size_t at = LabelLine(listing, label);
    return at != std::string_view::npos ? at : listing.find(label);
}

}  // namespace quillon
