/*
 * Chooses the advice by the name of the call that failed, compared as text, so the names here must
 * match the strings the port code puts into PortFault. The first test that fits returns, and the
 * last message takes whatever is left.
 */
#include "cli/portfaulttext.h"

#include <cerrno>
#include <cstring>
#include <string_view>

namespace quillon::cli {

QString PortFaultText(const PortFault& fault, const QString& devicePath, int baud)
{
    if (!fault.text.isEmpty())
        return fault.text + QStringLiteral(": check the port server and the network, then run the command again");
    // A string_view must not be built from a null pointer; without a call the empty name fits no
    // test and ends at the last message.
    const std::string_view call = fault.call ? fault.call : "";
    const QString why = QString::fromLocal8Bit(std::strerror(fault.error));
    // Other errors of this call fall through to the last message.
    if (call == "tcgetattr()" && fault.error == ENOTTY)
        return QStringLiteral("%1 is not a serial port; give the modem's serial device (see 'quillon-cli ports')").arg(devicePath);
    if (call == "ioctl(TCGETS2)" || call == "ioctl(TCSETS2)")
        return QStringLiteral("the port does not take %1 baud (%2); give a rate it supports with --baud").arg(baud).arg(why);
    if (call == "poll()" || call == "read()")
        return QStringLiteral("The port went away: check the cable and the modem, then run the command again.");
    if (call == "write()")
        return QStringLiteral("the port refused to send (%1): check the cable and the modem, then run the command again").arg(why);
    return QStringLiteral("the port could not be set up (%1 %2); check that %3 is the modem's serial device")
        .arg(QLatin1String(call.data(), qsizetype(call.size())), why, devicePath);
}

}  // namespace quillon::cli
