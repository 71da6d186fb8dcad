#pragma once
#include <QByteArrayView>
#include <QString>

namespace quillon {

inline constexpr int kHexBytesPerLine = 16;
inline constexpr int kHexLineLength = 76;

// One dump line of up to 16 bytes, 76 characters without the line break: the bytes as
// "%02x " cells (blank cells for missing bytes), five spaces, "|", the printable characters
// (0x21..0x7E, everything else as "."), five spaces, "|".
QString HexDumpLine(QByteArrayView bytes);
// The same line written to `out`, which has room for kHexLineLength characters.
void WriteHexDumpLine(QByteArrayView bytes, QChar* out);

}  // namespace quillon
