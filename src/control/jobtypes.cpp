/*
 * Maps job type codes to what the worker sends or updates, through two constant tables that share
 * no code. The worker looks for a parameter name first; an empty answer sends it on to the other
 * kinds of job. Codes such as 87 or 100 are in neither table and get their work elsewhere.
 */
#include "control/jobtypes.h"

#include <array>
#include <utility>

namespace quillon {

namespace {

// Grouped by page and not sorted by code, so a lookup has to walk the table. A name must not be
// empty, because the worker takes an empty name for "not a parameter write".
constexpr std::pair<int, std::string_view> kParameterJobs[] = {
    // GPS page
    {1, "GPSTRAN"}, {2, "GPSTMOD"}, {3, "GPSINT"}, {4, "GPSAD"}, {5, "GPSPORT"}, {6, "GPSID"},
    {7, "GPSRMC"}, {8, "GPSVTG"}, {9, "GPSGGA"}, {10, "GPSGSA"}, {11, "GPSGSV"}, {12, "GPSGLL"},
    // SMS page
    {13, "OPENSMSBCKP"}, {14, "HEXSMS"}, {15, "PHONE4"}, {16, "PHONE3"}, {17, "PHONE2"}, {18, "PHONE1"},
    {28, "SMSCPW"}, {29, "SMSCF"}, {30, "SMSDIS"},
    // IO page
    {19, "DIOWORKMODE3"}, {20, "DIOWORKMODE2"}, {21, "DIOWORKMODE1"}, {22, "ADCMODE2"}, {23, "ADCMODE1"},
    {24, "MBADDRESS"}, {25, "MBMODE"},
    // Advanced page
    {26, "ZSPASSWORD"}, {27, "ZSID"}, {32, "TCPMTU"}, {33, "DOFFPSWD"}, {34, "DONPSWD"}, {35, "SMSDPSWD"},
    {36, "CTRLNO"}, {38, "NETMODE"}, {39, "AUTHTYPE"}, {40, "SMSC"}, {41, "CENT"}, {42, "APN"},
    {43, "PASSWORD"}, {44, "USERNAME"}, {51, "STRAIGHT"}, {65, "ISTRIGMODE"}, {66, "ACTI"},
    {88, "COMFIXTIME"}, {89, "COMFIXINFO"},
    // Base page
    {31, "MCONTIME"}, {37, "POLLTIME"}, {45, "ECHOINT"}, {46, "TCPKPALIVE"}, {47, "ECHOENABLE"},
    {48, "EXFUN"}, {49, "HRTAD0"}, {50, "HRTAD1"}, {52, "RDLWT"}, {53, "CONFBOOT"}, {54, "RETRY"},
    {55, "LINKRGST"}, {56, "CONNRGST"}, {57, "BYTEINT"}, {58, "PHONE"}, {59, "IDNT"}, {60, "RETMAIN"},
    {61, "DTUNORECMINU"}, {62, "SERMODE"}, {63, "IPR"}, {64, "DEBUG"}, {67, "MODE"},
    // Server page
    {68, "DNSSVR4"}, {69, "DNSSVR3"}, {70, "DNSSVR2"}, {71, "DNSSVR1"}, {72, "DNSSV2"}, {73, "DNSSVR"},
    {74, "PORT4"}, {75, "IPAD4"}, {76, "PORT3"}, {77, "IPAD3"}, {78, "PORT2"}, {79, "IPAD2"},
    {80, "PORT1"}, {81, "IPAD1"}, {82, "PTSEC"}, {83, "IPSEC"}, {84, "PORT"}, {85, "IPAD"}, {86, "SVRCNT"},
};

// The number is how many times the worker may send the command: job 99 goes out up to three times,
// and an Ok or a cancelled wait ends it sooner.
constexpr std::pair<int, FixedCommand> kFixedCommands[] = {
    {93, {"---", 1}},
    {94, {"AT+QUIT\r\n", 1}},
    {95, {"AT+RESET\r\n", 3}},
    {96, {"AT+FACTORY\r\n", 3}},
    {97, {"AT+CGATT?\r\n", 3}},
    {98, {"AT+CPIN?\r\n", 3}},
    {99, {"AT+CSQ\r\n", 3}},
    {102, {"AT+MODE?\r\n", 3}},
    {103, {"AT+ACTI?\r\n", 3}},
    {104, {"AT+IPR?\r\n", 3}},
    {105, {"AT+VER\r\n", 3}},
    {106, {"AT+EXCCLK?\r\n", 3}},
    {107, {"AT+SHOW\r\n", 3}},
    {108, {"ATI\r\n", 3}},
    {110, {"AT+NOECHO\r\n", 3}},
    {111, {"AT\r\n", 3}},
};

}  // namespace

// Type 5 gives "GPSPORT", type 87 an empty view. The view points at a string literal, so it stays
// valid for good.
std::string_view ParameterNameForJob(int type)
{
    for (const auto& [code, name] : kParameterJobs)
        if (code == type)
            return name;
    return {};
}

std::optional<FixedCommand> FixedCommandForJob(int type)
{
    for (const auto& [code, fixed] : kFixedCommands)
        if (code == type)
            return fixed;
    return std::nullopt;
}

}  // namespace quillon
