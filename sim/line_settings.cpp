#include "sim/line_settings.h"

// termios2 carries any baud rate as a number; <asm/termbits.h> cannot sit
// beside <termios.h>, so this file uses the kernel's header alone.
#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace quillon::sim {

namespace {

// What cfmakeraw() clears, less the flow control flags, which are reported
// on their own.
constexpr tcflag_t kCookedInput = IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL;
constexpr tcflag_t kCookedLocal = ECHO | ECHONL | ICANON | ISIG | IEXTEN;

int dataBitsOf(tcflag_t cflag)
{
    switch (cflag & CSIZE) {
    case CS5: return 5;
    case CS6: return 6;
    case CS7: return 7;
    default: return 8;
    }
}

char parityOf(tcflag_t cflag)
{
    if (!(cflag & PARENB))
        return 'N';
    const bool odd = cflag & PARODD;
    if (cflag & CMSPAR)
        return odd ? 'M' : 'S';
    return odd ? 'O' : 'E';
}

}  // namespace

std::string LineSettings::text() const
{
    std::string text = std::to_string(baud) + ' ' + std::to_string(dataBits) + parity + std::to_string(stopBits);
    text += raw ? " raw" : " cooked";
    if (hardwareFlowControl)
        text += " rtscts";
    if (softwareFlowControl)
        text += " xonxoff";
    return text;
}

std::optional<LineSettings> LineSettings::ofTerminal(int fd)
{
    termios2 line{};
    if (::ioctl(fd, TCGETS2, &line) != 0)
        return std::nullopt;
    LineSettings settings;
    settings.baud = static_cast<int>(line.c_ospeed);
    settings.dataBits = dataBitsOf(line.c_cflag);
    settings.parity = parityOf(line.c_cflag);
    settings.stopBits = (line.c_cflag & CSTOPB) ? 2 : 1;
    settings.raw = !(line.c_iflag & kCookedInput) && !(line.c_oflag & OPOST) && !(line.c_lflag & kCookedLocal);
    settings.hardwareFlowControl = line.c_cflag & CRTSCTS;
    settings.softwareFlowControl = line.c_iflag & (IXON | IXOFF);
    return settings;
}

}  // namespace quillon::sim
