/*
 * Takes a fresh snapshot of the ports Qt reports on each call, copies them into plain entries and
 * sorts these by name.
 */
#include "serial/portlist.h"

#include <QSerialPortInfo>

#include <algorithm>

namespace quillon {

namespace {

PortListEntry EntryFor(const QSerialPortInfo& port)
{
    PortListEntry entry{port.systemLocation(), port.portName(), port.description(), port.manufacturer(), {}, {}};
    // Qt gives 0 for a missing identifier; the check leaves the field empty instead.
    if (port.hasVendorIdentifier())
        entry.vendorId = port.vendorIdentifier();
    if (port.hasProductIdentifier())
        entry.productId = port.productIdentifier();
    return entry;
}

}  // namespace

std::vector<PortListEntry> ListSerialPorts()
{
    std::vector<PortListEntry> ports;
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts())
        ports.push_back(EntryFor(port));
    SortByName(ports);
    return ports;
}

void SortByName(std::vector<PortListEntry>& ports)
{
    // The empty braces select the default less-than comparison.
    std::ranges::sort(ports, {}, &PortListEntry::name);
}

}  // namespace quillon
