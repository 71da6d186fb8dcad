#include "serial/termiosframing.h"

namespace quillon {

void SetFraming(termios& line, const LineFraming& framing)
{
    line.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    line.c_iflag &= ~(IXON | IXOFF | IXANY);
    line.c_cflag |= framing.dataBits == 7 ? CS7 : CS8;
    switch (framing.parity) {
    case Parity::None:
        break;
    case Parity::Even:
        line.c_cflag |= PARENB;
        break;
    case Parity::Odd:
        line.c_cflag |= PARENB | PARODD;
        break;
    // With CMSPAR the parity bit is constant: PARODD makes it 1 (mark), without it 0 (space).
    case Parity::Mark:
        line.c_cflag |= PARENB | CMSPAR | PARODD;
        break;
    case Parity::Space:
        line.c_cflag |= PARENB | CMSPAR;
        break;
    }
    if (framing.stopBits == 2)
        line.c_cflag |= CSTOPB;
    if (framing.flow == FlowControl::RtsCts)
        line.c_cflag |= CRTSCTS;
    else if (framing.flow == FlowControl::XonXoff)
        line.c_iflag |= IXON | IXOFF;
}

LineFraming FramingOf(const termios& line)
{
    LineFraming framing;
    switch (line.c_cflag & CSIZE) {
    case CS5:
        framing.dataBits = 5;
        break;
    case CS6:
        framing.dataBits = 6;
        break;
    case CS7:
        framing.dataBits = 7;
        break;
    default:
        framing.dataBits = 8;
        break;
    }
    if (line.c_cflag & PARENB) {
        const bool odd = line.c_cflag & PARODD;
        if (line.c_cflag & CMSPAR)
            framing.parity = odd ? Parity::Mark : Parity::Space;
        else
            framing.parity = odd ? Parity::Odd : Parity::Even;
    }
    framing.stopBits = (line.c_cflag & CSTOPB) ? 2 : 1;
    if (line.c_cflag & CRTSCTS)
        framing.flow = FlowControl::RtsCts;
    else if ((line.c_iflag & (IXON | IXOFF)) == (IXON | IXOFF))
        framing.flow = FlowControl::XonXoff;
    return framing;
}

}  // namespace quillon
