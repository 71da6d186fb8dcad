/*
 * Supplies a constant table of expected rows and builds from it the device listing in which those
 * rows are looked up. A test takes one case, finds its label in the listing, compares what the
 * control shows, then applies the change and compares the command. Server and Base rows write the
 * listing lines; Quick-setup rows add none and are read from the line of the row they mirror. A
 * mirrored row must therefore keep the same label and listed value as its Server or Base
 * counterpart, or the lookup yields a value its case does not expect. Case names are built from
 * page and control together.
 */
#pragma once
// Every row of the Server, Base and Quick-setup pages as the pages must show and write it, with a
// listing value and a change for each. The widget-free rules and the pages are both held to it.
#include "settings/paramrow.h"

#include <QByteArray>

#include <ostream>
#include <span>
#include <string>

namespace quillon::test {

// The table fills this aggregate by position, so a field inserted or moved here shifts the meaning
// of the values in every row. The members are numbers, an enumerator and pointers to literals,
// which lets the table be constexpr and makes copying a case cheap.
struct PageRowCase {
    int page;  // the page's template: 130 Server, 132 Base, 137 Quick-setup
    // Unique only within its page: 1045 is a DNS address on page 130 and the work mode on page
    // 132. Look a row up by page and control together.
    int control;
    // Decides how the test drives the row: drop-down kinds go through an item index, the others
    // through the bytes of their text.
    ParamKind kind;
    // Must match the row's label exactly. One label may sit inside another, as "Server's Ip" does
    // in "Dns Server's Ip", so a lookup has to match the whole label.
    const char* listingLabel;
    // The placeholder goes with the kind: %d for NumberedChoice and Switch, %s for the rest. The
    // name between "AT+" and "=" is also the slot under which the value is remembered, so
    // "AT+IPAD=%s" uses IPAD.
    const char* format;  // Quick-setup: the mirrored row's, which writes it
    // Has to lead to the same parameter name as the format does: job 85 belongs with IPAD. A
    // Quick-setup row carries the job of the row it mirrors, so 67 appears on pages 132 and 137.
    int job;
    // Not a key: jobs 49 and 50 share "SetKeep Server".
    const char* jobLabel;  // in English
    const char* listed;    // the value in the listing
    // For a drop-down this is the item's wording, not its number: the switch listed as "5" shows
    // "Enable", and EXFUN listed as "3" shows "TTL".
    const char* shown;     // the text or the item the control then shows
    // Must differ from the shown value, since the test requires the change to produce a command
    // and an unchanged value produces none. For a drop-down it must also be one of the row's
    // items.
    const char* changed;   // the text entered or the item chosen
    // Holds the value in the form the device takes, which need not be the item's text: "7-EVN-1"
    // goes out as 7E1, "ICMP" as 4 and "Disable" as 0.
    const char* command;   // what the change sends; null: nothing (Quick-setup writes nothing itself)
};

// The table below writes the page numbers as literals while the listing and the tests compare
// against these constants, so a number has to change in both places.
inline constexpr int kServerPage = 130;
inline constexpr int kBasePage = 132;
inline constexpr int kGuidePage = 137;

// clang-format off
inline constexpr PageRowCase kPageRowCases[] = {
    {130, 1073, ParamKind::NumberedChoice, "Total Servers", "AT+SVRCNT=%d\r\n", 86, "SetServer Num", "3", "3", "1", "AT+SVRCNT=1\r\n"},
    {130, 1074, ParamKind::Text, "Server's Ip", "AT+IPAD=%s\r\n", 85, "SetMainIP", "203.0.113.10", "203.0.113.10", "198.51.100.7", "AT+IPAD=198.51.100.7\r\n"},
    {130, 1075, ParamKind::Text, "Server's Port", "AT+PORT=%s\r\n", 84, "SetMainPort", "5001", "5001", "6001", "AT+PORT=6001\r\n"},
    {130, 1076, ParamKind::Text, "Secondary Server's Ip", "AT+IPSEC=%s\r\n", 83, "SetBackupIP", "198.51.100.20", "198.51.100.20", "198.51.100.21", "AT+IPSEC=198.51.100.21\r\n"},
    {130, 1077, ParamKind::Text, "Secondary Server's Port", "AT+PTSEC=%s\r\n", 82, "SetBackupPort", "5002", "5002", "6002", "AT+PTSEC=6002\r\n"},
    {130, 1078, ParamKind::Text, "Server1's Ip", "AT+IPAD1=%s\r\n", 81, "SetServer2IP", "10.0.1.1", "10.0.1.1", "10.0.1.9", "AT+IPAD1=10.0.1.9\r\n"},
    {130, 1079, ParamKind::Text, "Server1's Port", "AT+PORT1=%s\r\n", 80, "SetServer2Port", "7001", "7001", "7009", "AT+PORT1=7009\r\n"},
    {130, 1057, ParamKind::Text, "Server2's Ip", "AT+IPAD2=%s\r\n", 79, "SetServer3IP", "10.0.2.1", "10.0.2.1", "10.0.2.9", "AT+IPAD2=10.0.2.9\r\n"},
    {130, 1058, ParamKind::Text, "Server2's Port", "AT+PORT2=%s\r\n", 78, "SetServer3Port", "7002", "7002", "7008", "AT+PORT2=7008\r\n"},
    {130, 1061, ParamKind::Text, "Server3's Ip", "AT+IPAD3=%s\r\n", 77, "SetServer4IP", "10.0.3.1", "10.0.3.1", "10.0.3.9", "AT+IPAD3=10.0.3.9\r\n"},
    {130, 1062, ParamKind::Text, "Server3's Port", "AT+PORT3=%s\r\n", 76, "SetServer4Port", "7003", "7003", "7007", "AT+PORT3=7007\r\n"},
    {130, 1063, ParamKind::Text, "Server4's Ip", "AT+IPAD4=%s\r\n", 75, "SetServer5IP", "10.0.4.1", "10.0.4.1", "10.0.4.9", "AT+IPAD4=10.0.4.9\r\n"},
    {130, 1064, ParamKind::Text, "Server4's Port", "AT+PORT4=%s\r\n", 74, "SetServer5Port", "7004", "7004", "7006", "AT+PORT4=7006\r\n"},
    {130, 1045, ParamKind::IpAddress, "Dns Server's Ip", "AT+DNSSVR=%s\r\n", 73, "SetMainDNS", "8.8.8.8", "8.8.8.8", "8.8.8.4", "AT+DNSSVR=8.8.8.4\r\n"},
    {130, 1065, ParamKind::IpAddress, "Second Dns Server's Ip", "AT+DNSSV2=%s\r\n", 72, "SetBackupDNS", "8.8.004.004", "8.8.4.4", "1.0.0.1", "AT+DNSSV2=1.0.0.1\r\n"},
    {130, 1066, ParamKind::IpAddress, "Dns Server1's Ip", "AT+DNSSVR1=%s\r\n", 71, "SetServer2DNS", "300.1.2.3", "44.1.2.3", "9.9.9.9", "AT+DNSSVR1=9.9.9.9\r\n"},
    {130, 1067, ParamKind::IpAddress, "Dns Server2's Ip", "AT+DNSSVR2=%s\r\n", 70, "SetServer3DNS", "10.0.0.2", "10.0.0.2", "10.0.0.22", "AT+DNSSVR2=10.0.0.22\r\n"},
    {130, 1068, ParamKind::IpAddress, "Dns Server3's Ip", "AT+DNSSVR3=%s\r\n", 69, "SetServer4DNS", "10.0.0.3", "10.0.0.3", "10.0.0.33", "AT+DNSSVR3=10.0.0.33\r\n"},
    {130, 1069, ParamKind::IpAddress, "Dns Server4's Ip", "AT+DNSSVR4=%s\r\n", 68, "SetServer5DNS", "10.0.0.4", "10.0.0.4", "10.0.0.44", "AT+DNSSVR4=10.0.0.44\r\n"},

    {132, 1045, ParamKind::Choice, "Work Mode", "AT+MODE=%s\r\n", 67, "SetWorkMode", "TCPLONG", "TCPLONG", "UDP", "AT+MODE=UDP\r\n"},
    {132, 1048, ParamKind::Switch, "Should Return To Main Server", "AT+RETMAIN=%d\r\n", 60, "SetAuto return to main", "5", "Enable", "Disable", "AT+RETMAIN=0\r\n"},
    {132, 1052, ParamKind::Text, "Multi Server Reconnect Interval", "AT+MCONTIME=%s\r\n", 31, "SetMul Reconnection time", "60", "60", "90", "AT+MCONTIME=90\r\n"},
    {132, 1080, ParamKind::NumberedChoice, "Debug Level", "AT+DEBUG=%d\r\n", 64, "SetDebug", "2", "2", "0", "AT+DEBUG=0\r\n"},
    {132, 1044, ParamKind::Choice, "Serial Baudrate", "AT+IPR=%s\r\n", 63, "SetSerialBaudrate", "115200", "115200", "9600", "AT+IPR=9600\r\n"},
    {132, 1046, ParamKind::Choice, "Serial port commu mode", "AT+SERMODE=%s\r\n", 62, "SetSerialExtend", "7-ODD-1", "7-ODD-1", "7-EVN-1", "AT+SERMODE=7E1\r\n"},
    {132, 1081, ParamKind::Text, "Dtu No Receive Time", "AT+DTUNORECMINU=%s\r\n", 61, "SetIdle Time", "0", "0", "15", "AT+DTUNORECMINU=15\r\n"},
    {132, 1049, ParamKind::Text, "Modem's ID number", "AT+IDNT=%s\r\n", 59, "SetDevice ID", "12345678", "12345678", "87654321", "AT+IDNT=87654321\r\n"},
    {132, 1050, ParamKind::Text, "Modem's Phone Number", "AT+PHONE=%s\r\n", 58, "SetDevice SIM No", "13900000000", "13900000000", "13900000009", "AT+PHONE=13900000009\r\n"},
    {132, 1082, ParamKind::Text, "Bytes Finish Interval(ms)", "AT+BYTEINT=%s\r\n", 57, "SetSerialFrame Interval", "100", "100", "200", "AT+BYTEINT=200\r\n"},
    {132, 1053, ParamKind::Text, "Custom Register Info", "AT+CONNRGST=%s\r\n", 56, "SetCustom registration", "-7E01", "-7E01", "-7E02", "AT+CONNRGST=-7E02\r\n"},
    {132, 1054, ParamKind::Text, "Custom Keep Online Info", "AT+LINKRGST=%s\r\n", 55, "SetCustom Heartbeat", "-7E00", "-7E00", "-7E03", "AT+LINKRGST=-7E03\r\n"},
    {132, 1047, ParamKind::Text, "Heartbeat poll time seconds", "AT+POLLTIME=%s\r\n", 37, "SetHeartbeat Interval", "60", "60", "120", "AT+POLLTIME=120\r\n"},
    {132, 1055, ParamKind::Text, "Link Fail Retry Times", "AT+RETRY=%s\r\n", 54, "SetReconnection Time", "5", "5", "6", "AT+RETRY=6\r\n"},
    {132, 1056, ParamKind::Text, "Wait Time Between Dial Failures", "AT+RDLWT=%s\r\n", 52, "SetReconnection interval", "30", "30", "45", "AT+RDLWT=45\r\n"},
    {132, 1062, ParamKind::Text, "Wait Time Before Dial Reboot", "AT+CONFBOOT=%s\r\n", 53, "SetReboot wait", "0", "0", "10", "AT+CONFBOOT=10\r\n"},
    {132, 1058, ParamKind::MappedChoice, "EXFUN", "AT+EXFUN=%s\r\n", 48, "SetKeep Mode", "3", "TTL", "ICMP", "AT+EXFUN=4\r\n"},
    {132, 1057, ParamKind::Text, "Heart Server0's Ip", "AT+HRTAD0=%s\r\n", 49, "SetKeep Server", "10.1.0.1", "10.1.0.1", "10.1.0.2", "AT+HRTAD0=10.1.0.2\r\n"},
    {132, 1061, ParamKind::Text, "Heart Server1's Ip", "AT+HRTAD1=%s\r\n", 50, "SetKeep Server", "10.1.1.1", "10.1.1.1", "10.1.1.2", "AT+HRTAD1=10.1.1.2\r\n"},
    {132, 1059, ParamKind::Switch, "LCP ECHO", "AT+ECHOENABLE=%d\r\n", 47, "SetLCP ECHO", "0", "Disable", "Enable", "AT+ECHOENABLE=1\r\n"},
    {132, 1060, ParamKind::Text, "Lcp echo interval", "AT+ECHOINT=%s\r\n", 45, "SetLCP ECHO Interval", "60", "60", "30", "AT+ECHOINT=30\r\n"},
    {132, 1051, ParamKind::Switch, "TCP KeepAlive", "AT+TCPKPALIVE=%d\r\n", 46, "SetTcp Keepalive", "1", "Enable", "Disable", "AT+TCPKPALIVE=0\r\n"},

    {137, 1062, ParamKind::Choice, "Work Mode", "AT+MODE=%s\r\n", 67, "SetWorkMode", "TCPLONG", "TCPLONG", "UDP", nullptr},
    {137, 1063, ParamKind::Choice, "Serial Baudrate", "AT+IPR=%s\r\n", 63, "SetSerialBaudrate", "115200", "115200", "9600", nullptr},
    {137, 1064, ParamKind::Choice, "Serial port commu mode", "AT+SERMODE=%s\r\n", 62, "SetSerialExtend", "7-ODD-1", "7-ODD-1", "7-EVN-1", nullptr},
    {137, 1065, ParamKind::Text, "Modem's ID number", "AT+IDNT=%s\r\n", 59, "SetDevice ID", "12345678", "12345678", "87654321", nullptr},
    {137, 1066, ParamKind::Text, "Modem's Phone Number", "AT+PHONE=%s\r\n", 58, "SetDevice SIM No", "13900000000", "13900000000", "13900000009", nullptr},
    {137, 1068, ParamKind::Text, "Server's Ip", "AT+IPAD=%s\r\n", 85, "SetMainIP", "203.0.113.10", "203.0.113.10", "198.51.100.7", nullptr},
    {137, 1069, ParamKind::Text, "Server's Port", "AT+PORT=%s\r\n", 84, "SetMainPort", "5001", "5001", "6001", nullptr},
    {137, 1070, ParamKind::Text, "Secondary Server's Ip", "AT+IPSEC=%s\r\n", 83, "SetBackupIP", "198.51.100.20", "198.51.100.20", "198.51.100.21", nullptr},
    {137, 1071, ParamKind::Text, "Secondary Server's Port", "AT+PTSEC=%s\r\n", 82, "SetBackupPort", "5002", "5002", "6002", nullptr},
    {137, 1073, ParamKind::Text, "Custom Register Info", "AT+CONNRGST=%s\r\n", 56, "SetCustom registration", "-7E01", "-7E01", "-7E02", nullptr},
    {137, 1074, ParamKind::Text, "Custom Keep Online Info", "AT+LINKRGST=%s\r\n", 55, "SetCustom Heartbeat", "-7E00", "-7E00", "-7E03", nullptr},
};
// clang-format on

// A listing with one line per label of the cases, in table order or reversed, after a first line
// whose value holds another label's text. Reversed, every longer label ("Dns Server's Ip",
// "Heart Server1's Ip") comes before the label it contains.
inline QByteArray PageRowListing(bool reversed)
{
    QByteArray lines;
    for (const PageRowCase& c : kPageRowCases) {
        // Without this skip, a mirrored label such as "Work Mode" would appear on two lines of the
        // listing.
        if (c.page == kGuidePage)
            continue;  // the same parameters as the Server and Base rows they mirror
        // Pads the label with blanks to 34 characters, so "Work Mode" is followed by 25 blanks
        // before its colon and a lookup has to step over them. A label longer than 34 would be
        // kept whole, not cut.
        const QByteArray line = QByteArray(c.listingLabel).leftJustified(34) + ": " + c.listed + "\r\n";
        // Putting each new line in front reverses the order: rows A, B, C end up as C, B, A. Both
        // orders matter. In table order "Server's Ip" comes before "Secondary Server's Ip", so a
        // search that accepts part of a label would still find the right line by luck.
        lines = reversed ? line + lines : lines + line;
    }
    // The first line is added after the loop so that it leads in both orders. A search for the
    // bare text "Work Mode" would stop there and return UDP, where the case expects TCPLONG.
    return "+SHOW:\r\nCOM Fixed Info                    : Work Mode:UDP\r\n" + lines + "OK\r\n";
}

// Gives names such as 130_1073. GoogleTest requires parameter names to be unique and made of
// letters, digits and underscores, and the control number alone repeats across pages.
inline std::string CaseName(const PageRowCase& c)
{
    return std::to_string(c.page) + "_" + std::to_string(c.control);
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PageRowCase. Without it a failure would print the case as raw bytes.
inline void PrintTo(const PageRowCase& c, std::ostream* out)
{
    *out << CaseName(c);
}

}  // namespace quillon::test
