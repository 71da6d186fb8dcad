#pragma once
// The frames in which the modem's loader takes a firmware image.
#include <QByteArray>
#include <QByteArrayView>

namespace quillon {

inline constexpr int kFirmwareFrameBytes = 4096;
// Bytes around the data: the leading 0x06 of the first frame, 0x02, two length bytes, the check
// byte and the end byte.
inline constexpr int kFirmwareFrameOverhead = 6;

// 0x02, the length high byte first, the data, the XOR of the data, then 0x17 for a full frame of
// 4096 bytes and 0x03 for a shorter one; `first` puts 0x06 before it. `data` holds 1 to 4096 bytes.
QByteArray BuildFirmwareFrame(QByteArrayView data, bool first);

// The frames a file of `fileBytes` takes (the last one may be short).
constexpr qint64 FirmwareFrameCount(qint64 fileBytes)
{
    return (fileBytes + kFirmwareFrameBytes - 1) / kFirmwareFrameBytes;
}

}  // namespace quillon
