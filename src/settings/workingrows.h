#pragma once
// The Base page's parameters and the tables its lists share with the Quick-setup page.
#include "settings/paramrow.h"

#include <span>
#include <string_view>

namespace quillon {

// Listing value, list item and command argument are the same text.
inline constexpr std::string_view WorkModeTable[] = {
    "APRO",   "MODEM",  "TCP",    "UDP",   "HUDPDTCP", "HUDPDTCPLONG", "TCPLONG", "UDPTTL",
    "TCPSER", "UDPSER", "TELNET", "HPUDP", "HPTCP",    "ZPUDP",        "ZPTCP"};
inline constexpr std::string_view BaudRateTable[] = {"110",   "300",   "600",   "1200",  "2400",
                                                     "4800",  "9600",  "14400", "19200", "38400",
                                                     "57600", "115200", "230400"};
// The frame format as the modem lists it (also the list item) and, in parallel, as the command
// writes it. For 7 data bits the odd parity comes before the even one, for 8 after it.
inline constexpr std::string_view SerialModeTable[] = {
    "8-NON-1", "8-EVN-1", "8-ODD-1", "7-NON-1", "7-ODD-1", "7-EVN-1", "7-MAR-1", "7-SPA-1",
    "8-NON-2", "8-EVN-2", "8-ODD-2", "7-NON-2", "7-ODD-2", "7-EVN-2", "7-MAR-2", "7-SPA-2"};
inline constexpr std::string_view SerialModeCommands[] = {"8N1", "8E1", "8O1", "7N1", "7O1", "7E1", "7M1", "7S1",
                                                          "8N2", "8E2", "8O2", "7N2", "7O2", "7E2", "7M2", "7S2"};
// The keep-alive method: what the list shows and, in parallel, the value listed and sent.
inline constexpr std::string_view KeepModeTable[] = {"Disable", "TTL", "ICMP"};
inline constexpr std::string_view KeepModeValues[] = {"0", "3", "4"};

// In collection order; `fill` gives the order of a listing's fill.
std::span<const ParamRow> WorkingRows();

}  // namespace quillon
