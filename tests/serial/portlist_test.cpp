// The machine's port list: the order the window and the command line show, and what Qt reports.
#include "serial/portlist.h"

#include <QSerialPortInfo>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

using quillon::ListSerialPorts;
using quillon::PortListEntry;

namespace {

QStringList NamesOf(const std::vector<PortListEntry>& ports)
{
    QStringList names;
    for (const PortListEntry& port : ports)
        names << port.name;
    return names;
}

// Names compare character by character, not by number: ttyS10 comes before ttyS2 because 1 sorts
// before 2.
TEST(PortList, SortsNamesAsText)
{
    std::vector<PortListEntry> ports;
    for (const char* name : {"ttyUSB0", "ttyS2", "ttyACM0", "ttyS10", "ttyS1", "rfcomm0"})
        ports.push_back({QStringLiteral("/dev/") + QLatin1StringView(name), QLatin1StringView(name), {}, {}, {}, {}});
    quillon::SortByName(ports);
    EXPECT_EQ(NamesOf(ports), QStringList({"rfcomm0", "ttyACM0", "ttyS1", "ttyS10", "ttyS2", "ttyUSB0"}));
}

// Qt's own list at run time is the reference. On a machine without ports both lists are empty and
// the loop below does not run, so the test still passes.
TEST(PortList, ListsEveryPortQtSeesWithItsDevicePath)
{
    const std::vector<PortListEntry> ports = ListSerialPorts();
    QStringList expected;
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts())
        expected << port.portName();
    // Plain text order again, to match the order asserted for SortByName.
    expected.sort();
    EXPECT_EQ(NamesOf(ports), expected);
    for (const PortListEntry& port : ports) {
        const QSerialPortInfo info(port.name);
        EXPECT_EQ(port.devicePath, info.systemLocation()) << qPrintable(port.name);
        // Only the presence of a vendor id is compared, not its value.
        EXPECT_EQ(port.vendorId.has_value(), info.hasVendorIdentifier()) << qPrintable(port.name);
    }
}

}  // namespace
