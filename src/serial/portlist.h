#pragma once
// The machine's serial ports as Qt's serial-port enumeration sees them: the port list of the window
// and of the command line.

#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace quillon {

struct PortListEntry {
    QString devicePath;  // what InitPort opens, such as /dev/ttyUSB0
    QString name;        // ttyUSB0
    QString description;
    QString manufacturer;
    std::optional<quint16> vendorId;  // USB identifiers, when the device has them
    std::optional<quint16> productId;
};

// The ports present now, sorted by name.
std::vector<PortListEntry> ListSerialPorts();
// Sorts by name as text, so ttyS10 comes before ttyS2.
void SortByName(std::vector<PortListEntry>& ports);

}  // namespace quillon
