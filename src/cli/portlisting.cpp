/*
 * Builds the port list as plain text, leaving out the fields a port does not have.
 */
#include "cli/portlisting.h"

#include "serial/portlist.h"

#include <QStringList>

namespace quillon::cli {

QString PortListingText()
{
    QString text;
    for (const PortListEntry& port : ListSerialPorts()) {
        QStringList fields = {port.devicePath};
        if (!port.description.isEmpty())
            fields << port.description;
        if (!port.manufacturer.isEmpty())
            fields << port.manufacturer;
        // Shown only when both ids are known, padded to four hex digits: 0x3f and 0x1a2 give
        // "003f:01a2".
        if (port.vendorId && port.productId)
            fields << QStringLiteral("%1:%2").arg(*port.vendorId, 4, 16, QLatin1Char('0')).arg(*port.productId, 4, 16, QLatin1Char('0'));
        text += fields.join(QStringLiteral("  ")) + QLatin1Char('\n');
    }
    return text;
}

}  // namespace quillon::cli
