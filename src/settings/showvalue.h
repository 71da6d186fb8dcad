#pragma once
// Values out of the modem's settings listing: each setting is one line, a label, a colon and
// the value. Plain C++ on purpose, so that the codec can be built alone under sanitizers.
#include <cstddef>
#include <string>
#include <string_view>

namespace quillon {

// The most a value may hold; a longer token gives an empty value.
inline constexpr std::size_t kShowValueRoom = 62;

// The scan "%*[^:]:%s" on one line: the token after its first colon, up to the next white space,
// whatever its length. Empty when the line has no colon or nothing before it.
std::string_view ShowToken(std::string_view line);

// `at` runs from the first byte of a label to the end of the listing. The listing is a
// NUL-terminated text: a NUL ends it, whatever the view's size. False when no CR LF follows;
// `value` is then left as it was. Otherwise `value` becomes the first token after the line's
// first colon (possibly empty) without trailing dots and spaces.
bool ExtractShowValue(std::string_view at, std::string& value);

// The value of the line that starts with `label` followed, after blanks, by the colon; only when
// no line does, the first occurrence anywhere counts, also inside a longer label or a value.
bool FindShowValue(std::string_view listing, std::string_view label, std::string& value);

// Where FindShowValue reads `label`'s value: the offset of the label in the listing; npos when
// the listing does not hold the label.
std::size_t ShowValueAt(std::string_view listing, std::string_view label);

}  // namespace quillon
