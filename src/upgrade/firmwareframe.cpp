/*
 * Wraps one piece of an image into a single buffer; the caller cuts the image up and says which
 * piece is first.
 */
#include "upgrade/firmwareframe.h"

#include <QtGlobal>

namespace quillon {

namespace {
constexpr char kAck = 0x06;
constexpr char kStx = 0x02;
constexpr char kEtx = 0x03;
constexpr char kEtb = 0x17;
}  // namespace

QByteArray BuildFirmwareFrame(QByteArrayView data, bool first)
{
    Q_ASSERT(!data.isEmpty() && data.size() <= kFirmwareFrameBytes);
    const auto length = quint16(data.size());
    QByteArray frame;
    frame.reserve(data.size() + kFirmwareFrameOverhead);
    if (first)
        frame.append(kAck);
    frame.append(kStx);
    // A piece of 1500 bytes is 0x05DC, so 0x05 goes before 0xDC; the largest, 4096, is 0x1000.
    frame.append(char(length >> 8));
    frame.append(char(length & 0xFF));
    frame.append(data);
    char check = 0;
    for (char byte : data)
        check ^= byte;
    frame.append(check);
    frame.append(data.size() == kFirmwareFrameBytes ? kEtb : kEtx);
    return frame;
}

}  // namespace quillon
