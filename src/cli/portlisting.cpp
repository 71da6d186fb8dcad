/*
 * Lists the serial ports without a PortRun, as lines for a reader or as records for a script. Both
 * forms ask ListSerialPorts() anew and share UsbId, which gives an empty string where a port has
 * no USB ids.
 */
#include "cli/portlisting.h"

#include "cli/argumentcheck.h"
#include "cli/reports.h"
#include "serial/portlist.h"

#include <QJsonObject>
#include <QStringList>

namespace quillon::cli {

namespace {

// A USB device's vendor:product, as lsusb prints it; empty for other ports.
QString UsbId(const PortListEntry& port)
{
    if (!port.vendorId || !port.productId)
        return {};
    // Each id is padded to four hex digits: 0x12 and 0xabcd give 0012:abcd.
    return QStringLiteral("%1:%2").arg(*port.vendorId, 4, 16, QLatin1Char('0')).arg(*port.productId, 4, 16, QLatin1Char('0'));
}

}  // namespace

QString PortListingText()
{
    QString text;
    for (const PortListEntry& port : ListSerialPorts()) {
        // An unknown field is left out, not left blank, so a field's position in the line does not
        // tell which one it is.
        QStringList fields = {port.devicePath};
        if (!port.description.isEmpty())
            fields << port.description;
        if (!port.manufacturer.isEmpty())
            fields << port.manufacturer;
        if (const QString usb = UsbId(port); !usb.isEmpty())
            fields << usb;
        text += fields.join(QStringLiteral("  ")) + QLatin1Char('\n');
    }
    return text;
}

QString PortListingJson()
{
    QJsonArray ports;
    for (const PortListEntry& port : ListSerialPorts()) {
        QJsonObject record{{QStringLiteral("name"), PortName(port.devicePath, false)},
                           {QStringLiteral("ok"), true},
                           {QStringLiteral("path"), port.devicePath},
                           {QStringLiteral("description"), port.description},
                           {QStringLiteral("manufacturer"), port.manufacturer}};
        // Unlike description and manufacturer, which stay as empty strings, this key is missing
        // when there are no ids.
        if (const QString usb = UsbId(port); !usb.isEmpty())
            record.insert(QStringLiteral("usb"), usb);
        ports.append(record);
    }
    return JsonEnvelope(Command::Ports, QStringLiteral("ports"), ports);
}

}  // namespace quillon::cli
