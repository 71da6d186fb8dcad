/*
 * Lays bytes out as one fixed-width dump line: HexDumpLine makes the string and WriteHexDumpLine
 * fills it.
 */
#include "core/hexdump.h"

#include <algorithm>

namespace quillon {

QString HexDumpLine(QByteArrayView bytes)
{
    QString line(kHexLineLength, Qt::Uninitialized);
    WriteHexDumpLine(bytes, line.data());
    return line;
}

void WriteHexDumpLine(QByteArrayView bytes, QChar* out)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    const qsizetype count = qMin<qsizetype>(bytes.size(), kHexBytesPerLine);
    // Blanks the whole line first: the string arrives uninitialized, and fewer than 16 bytes leave
    // cells unwritten.
    std::fill(out, out + kHexLineLength, QLatin1Char(' '));
    for (qsizetype i = 0; i < count; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        out[i * 3] = QLatin1Char(kDigits[byte >> 4]);
        out[i * 3 + 1] = QLatin1Char(kDigits[byte & 0xF]);
        // Byte 15 has its digits at 45 and 46 and its character here at 69.
        out[54 + i] = byte >= 0x21 && byte <= 0x7E ? QLatin1Char(char(byte)) : QLatin1Char('.');
    }
    out[53] = QLatin1Char('|');
    out[75] = QLatin1Char('|');
}

}  // namespace quillon
