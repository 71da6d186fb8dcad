/*
 * Describes the working-mode page as one table, from work mode and serial port settings to
 * heartbeat, redial and keep-alive. The table's order is the order in which changed values are
 * collected as commands, while `fill` gives the separate order in which a listing fills the
 * controls. Drop-down rows take their words, listed values and arguments from shared tables, which
 * must agree item by item.
 */
#include "settings/workingrows.h"

namespace quillon {

std::span<const ParamRow> WorkingRows()
{
    // The `fill` numbers run from 1 to 22 without gaps or repeats. Only AT+RETMAIN stands apart
    // from its fill position: it is second in the table, so its command is collected right after
    // the work mode, but it is filled seventh, after AT+DTUNORECMINU. A new row needs its own
    // number, and the later ones must move up. Where `items` and `commands` name the same table,
    // as for the baud rate, the shown word is itself the argument; the serial mode instead sends
    // the entry of SerialModeCommands at the selected position.
    static const ParamRow kRows[] = {
        {.control = 1045, .kind = ParamKind::Choice, .listingLabel = "Work Mode", .format = "AT+MODE=%s\r\n",
         .jobType = 67, .labelTexts = {402}, .items = WorkModeTable, .commands = WorkModeTable, .fill = 1},
        {.control = 1048, .kind = ParamKind::Switch, .listingLabel = "Should Return To Main Server",
         .format = "AT+RETMAIN=%d\r\n", .jobType = 60, .labelTexts = {403}, .fill = 7},
        {.control = 1052, .listingLabel = "Multi Server Reconnect Interval", .format = "AT+MCONTIME=%s\r\n",
         .jobType = 31, .labelTexts = {404}, .fill = 2},
        {.control = 1080, .kind = ParamKind::NumberedChoice, .listingLabel = "Debug Level", .format = "AT+DEBUG=%d\r\n",
         .jobType = 64, .labelTexts = {413}, .items = NumberedItems(3), .fill = 3},
        {.control = 1044, .kind = ParamKind::Choice, .listingLabel = "Serial Baudrate", .format = "AT+IPR=%s\r\n",
         .jobType = 63, .labelTexts = {414, 415}, .items = BaudRateTable, .commands = BaudRateTable, .fill = 4},
        {.control = 1046, .kind = ParamKind::Choice, .listingLabel = "Serial port commu mode",
         .format = "AT+SERMODE=%s\r\n", .jobType = 62, .labelTexts = {414, 416}, .items = SerialModeTable,
         .commands = SerialModeCommands, .fill = 5},
        // Its controls are hidden: only a restored backup that differs from the device writes it.
        {.control = 1081, .listingLabel = "Dtu No Receive Time", .format = "AT+DTUNORECMINU=%s\r\n", .jobType = 61,
         .labelTexts = {407}, .fill = 6},
        {.control = 1049, .listingLabel = "Modem's ID number", .format = "AT+IDNT=%s\r\n", .jobType = 59,
         .labelTexts = {405}, .fill = 8},
        {.control = 1050, .listingLabel = "Modem's Phone Number", .format = "AT+PHONE=%s\r\n", .jobType = 58,
         .labelTexts = {406}, .fill = 9},
        {.control = 1082, .listingLabel = "Bytes Finish Interval(ms)", .format = "AT+BYTEINT=%s\r\n", .jobType = 57,
         .labelTexts = {414, 417}, .fill = 10},
        {.control = 1053, .listingLabel = "Custom Register Info", .format = "AT+CONNRGST=%s\r\n", .jobType = 56,
         .labelTexts = {408}, .fill = 11},
        {.control = 1054, .listingLabel = "Custom Keep Online Info", .format = "AT+LINKRGST=%s\r\n", .jobType = 55,
         .labelTexts = {409}, .fill = 12},
        {.control = 1047, .listingLabel = "Heartbeat poll time seconds", .format = "AT+POLLTIME=%s\r\n", .jobType = 37,
         .labelTexts = {410}, .fill = 13},
        {.control = 1055, .listingLabel = "Link Fail Retry Times", .format = "AT+RETRY=%s\r\n", .jobType = 54,
         .labelTexts = {411}, .fill = 14},
        {.control = 1056, .listingLabel = "Wait Time Between Dial Failures", .format = "AT+RDLWT=%s\r\n", .jobType = 52,
         .labelTexts = {412}, .fill = 15},
        {.control = 1062, .listingLabel = "Wait Time Before Dial Reboot", .format = "AT+CONFBOOT=%s\r\n", .jobType = 53,
         .labelTexts = {435}, .fill = 16},
        {.control = 1058, .kind = ParamKind::MappedChoice, .listingLabel = "EXFUN", .format = "AT+EXFUN=%s\r\n",
         .jobType = 48, .labelTexts = {419}, .items = KeepModeTable, .listed = KeepModeValues,
         .commands = KeepModeValues, .fill = 17},
        {.control = 1057, .listingLabel = "Heart Server0's Ip", .format = "AT+HRTAD0=%s\r\n", .jobType = 49,
         .labelTexts = {433}, .fill = 18},
        {.control = 1061, .listingLabel = "Heart Server1's Ip", .format = "AT+HRTAD1=%s\r\n", .jobType = 50,
         .labelTexts = {433}, .fill = 19},
        {.control = 1059, .kind = ParamKind::Switch, .listingLabel = "LCP ECHO", .format = "AT+ECHOENABLE=%d\r\n",
         .jobType = 47, .labelTexts = {420}, .fill = 20},
        {.control = 1060, .listingLabel = "Lcp echo interval", .format = "AT+ECHOINT=%s\r\n", .jobType = 45,
         .labelTexts = {421}, .fill = 21},
        {.control = 1051, .kind = ParamKind::Switch, .listingLabel = "TCP KeepAlive", .format = "AT+TCPKPALIVE=%d\r\n",
         .jobType = 46, .labelTexts = {434}, .fill = 22},
    };
    // Control numbers are unique only within a page: 1045 is the work mode here and a DNS address
    // on the Server page. A lookup by control therefore needs the page as well.
    return kRows;
}

}  // namespace quillon
