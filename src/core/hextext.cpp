/*
 * Converts between hex text and bytes: ParseHexText cuts the text into groups and GroupByte turns
 * each into a byte, without checking IsHexText first.
 */
#include "core/hextext.h"

#include <algorithm>

namespace quillon {

namespace {
int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// The group's leading hex digits as a number.
char GroupByte(QStringView group)
{
    int value = 0;
    for (QChar c : group) {
        const int digit = HexDigit(c);
        // "4G" gives 0x04, and "G4" gives 0.
        if (digit < 0)
            break;
        value = value * 16 + digit;
    }
    return char(value);
}
}  // namespace

bool IsHexText(QStringView text)
{
    return !text.isEmpty()
           && std::all_of(text.begin(), text.end(), [](QChar c) { return c == QLatin1Char(' ') || HexDigit(c) >= 0; });
}

QByteArray ParseHexText(QStringView text)
{
    QByteArray bytes;
    QString group;
    for (QChar c : text) {
        const bool space = c == QLatin1Char(' ');
        // A NUL is skipped without ending the group, so '4', NUL, '1' still gives 0x41.
        if (!space && !c.isNull())
            group += c;
        // A second character closes the group at once, so "4154" needs no space; a space closes a
        // lone digit and adds nothing after a full pair.
        if (group.size() == 2 || (group.size() == 1 && space)) {
            bytes.append(GroupByte(group));
            group.clear();
        }
    }
    return bytes;
}

QString BytesToHexText(QByteArrayView bytes)
{
    const qsizetype end = bytes.indexOf('\0');
    const QByteArrayView shown = end < 0 ? bytes : bytes.first(end);
    return QString::fromLatin1(shown.toByteArray().toHex(' '));
}

}  // namespace quillon
