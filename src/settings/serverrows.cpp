/*
 * Describes the Server page as one table: the server count, then an address and a port for each
 * server, then the DNS servers. No row sets `fill`, so a row's place in the table decides both
 * when it is filled and when its command is collected. Server addresses are plain text rows, while
 * the DNS rows use the address control and so accept only four numbers up to 255.
 */
#include "settings/serverrows.h"

namespace quillon {

// The table is a static inside the function because NumberedItems is an ordinary call made at run
// time; it is built on the first call and then kept. Six items give the counts "0" to "5", and
// choosing "3" sends AT+SVRCNT=3. Listing labels must match the modem's text exactly, as "Server's
// Ip" also occurs inside "Dns Server's Ip" and only a line of its own tells them apart.
std::span<const ParamRow> ServerRows()
{
    // The device's "Server1" to "Server4" are the page's rows "Server2" to "Server5" (texts 308 to 311).
    static const ParamRow kRows[] = {
        {.control = 1073, .kind = ParamKind::NumberedChoice, .listingLabel = "Total Servers",
         .format = "AT+SVRCNT=%d\r\n", .jobType = 86, .labelTexts = {302}, .items = NumberedItems(6)},
        {.control = 1074, .listingLabel = "Server's Ip", .format = "AT+IPAD=%s\r\n", .jobType = 85, .labelTexts = {306, 304}},
        {.control = 1075, .listingLabel = "Server's Port", .format = "AT+PORT=%s\r\n", .jobType = 84, .labelTexts = {306, 305}},
        {.control = 1076, .listingLabel = "Secondary Server's Ip", .format = "AT+IPSEC=%s\r\n", .jobType = 83,
         .labelTexts = {307, 304}},
        {.control = 1077, .listingLabel = "Secondary Server's Port", .format = "AT+PTSEC=%s\r\n", .jobType = 82,
         .labelTexts = {307, 305}},
        {.control = 1078, .listingLabel = "Server1's Ip", .format = "AT+IPAD1=%s\r\n", .jobType = 81, .labelTexts = {308, 304}},
        {.control = 1079, .listingLabel = "Server1's Port", .format = "AT+PORT1=%s\r\n", .jobType = 80, .labelTexts = {308, 305}},
        {.control = 1057, .listingLabel = "Server2's Ip", .format = "AT+IPAD2=%s\r\n", .jobType = 79, .labelTexts = {309, 304}},
        {.control = 1058, .listingLabel = "Server2's Port", .format = "AT+PORT2=%s\r\n", .jobType = 78, .labelTexts = {309, 305}},
        {.control = 1061, .listingLabel = "Server3's Ip", .format = "AT+IPAD3=%s\r\n", .jobType = 77, .labelTexts = {310, 304}},
        {.control = 1062, .listingLabel = "Server3's Port", .format = "AT+PORT3=%s\r\n", .jobType = 76, .labelTexts = {310, 305}},
        {.control = 1063, .listingLabel = "Server4's Ip", .format = "AT+IPAD4=%s\r\n", .jobType = 75, .labelTexts = {311, 304}},
        {.control = 1064, .listingLabel = "Server4's Port", .format = "AT+PORT4=%s\r\n", .jobType = 74, .labelTexts = {311, 305}},
        {.control = 1045, .kind = ParamKind::IpAddress, .listingLabel = "Dns Server's Ip", .format = "AT+DNSSVR=%s\r\n",
         .jobType = 73, .labelTexts = {306}, .labelSuffix = "DNS"},
        {.control = 1065, .kind = ParamKind::IpAddress, .listingLabel = "Second Dns Server's Ip",
         .format = "AT+DNSSV2=%s\r\n", .jobType = 72, .labelTexts = {307}, .labelSuffix = "DNS"},
        {.control = 1066, .kind = ParamKind::IpAddress, .listingLabel = "Dns Server1's Ip", .format = "AT+DNSSVR1=%s\r\n",
         .jobType = 71, .labelTexts = {308}, .labelSuffix = "DNS"},
        {.control = 1067, .kind = ParamKind::IpAddress, .listingLabel = "Dns Server2's Ip", .format = "AT+DNSSVR2=%s\r\n",
         .jobType = 70, .labelTexts = {309}, .labelSuffix = "DNS"},
        {.control = 1068, .kind = ParamKind::IpAddress, .listingLabel = "Dns Server3's Ip", .format = "AT+DNSSVR3=%s\r\n",
         .jobType = 69, .labelTexts = {310}, .labelSuffix = "DNS"},
        {.control = 1069, .kind = ParamKind::IpAddress, .listingLabel = "Dns Server4's Ip", .format = "AT+DNSSVR4=%s\r\n",
         .jobType = 68, .labelTexts = {311}, .labelSuffix = "DNS"},
    };
    // ParamValues keeps pointers to these rows and finds an entry by the row's distance from the
    // start of the table, so the array must stay in place and in one piece.
    return kRows;
}

}  // namespace quillon
