/*
 * Holds the modem's parameters and renders them as the "+SHOW:" block. A static table describes
 * each parameter, and a ModemSettings object pairs each table row with a current value, starting
 * from the factory one. Changes arrive by two routes: write() checks an argument as a command
 * would have it checked, while set() stores what it is given. Values are kept in the form the
 * listing shows, so listing() only has to filter, order and format them. Lookups go through
 * find(), by the exact command name.
 */
#include "sim/modem_settings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <map>

namespace quillon::sim {

namespace {

// The two forms differ where the modem spells a setting out: "8N1" is accepted in a command, but
// "8-NON-1" is what gets stored and listed.
struct Choice {
    std::string word;    // as written in the command
    std::string listed;  // as shown in the listing
};
using Choices = std::vector<Choice>;

// The count is exclusive: numbered(3) accepts "0", "1" and "2". Arguments are compared as text, so
// "01" matches none of them.
Choices numbered(int count)
{
    Choices choices;
    for (int i = 0; i < count; ++i)
        choices.push_back({std::to_string(i), std::to_string(i)});
    return choices;
}

Choices words(std::initializer_list<const char*> list)
{
    Choices choices;
    for (const char* word : list)
        choices.push_back({word, word});
    return choices;
}

// The table copies this when it is first built, so it must be initialised before the first call of
// definitions(); an empty list there would mean free text.
const Choices kSwitch = numbered(2);

// Past the 8191 bytes that the tool's capture holds, with room for the lines
// a reply puts before the listing.
constexpr std::size_t kOversizedBytes = 8400;

}  // namespace

// The factory value is copied straight into the stored value, so it must be in the listed form
// ("8-NON-1", not "8N1"). A parameter that is not writable refuses write() and is passed over by
// restoreDefaults(), but set() can still change it.
struct ModemSettings::Definition {
    std::string name;
    std::string label;
    std::string factoryValue;
    Choices choices;  // empty: free text
    bool writable = true;
};

// Listing order. A label that occurs inside a longer one ("Server's Ip" in
// "Dns Server's Ip") is listed before it, as the tool takes the first match.
const std::vector<ModemSettings::Definition>& ModemSettings::definitions()
{
    // Built once, on the first call, and never changed afterwards. Parameters keep pointers to
    // these rows, which therefore have to stay in place for the life of the program.
    static const std::vector<Definition> table = {
        {"SVRCNT", "Total Servers", "1", numbered(6)},
        {"IPAD", "Server's Ip", "203.0.113.10", {}},
        {"PORT", "Server's Port", "5001", {}},
        {"IPSEC", "Secondary Server's Ip", "198.51.100.20", {}},
        {"PTSEC", "Secondary Server's Port", "5002", {}},
        {"IPAD1", "Server1's Ip", "0.0.0.0", {}},
        {"PORT1", "Server1's Port", "0", {}},
        {"IPAD2", "Server2's Ip", "0.0.0.0", {}},
        {"PORT2", "Server2's Port", "0", {}},
        {"IPAD3", "Server3's Ip", "0.0.0.0", {}},
        {"PORT3", "Server3's Port", "0", {}},
        {"IPAD4", "Server4's Ip", "0.0.0.0", {}},
        {"PORT4", "Server4's Port", "0", {}},
        {"DNSSVR", "Dns Server's Ip", "8.8.8.8", {}},
        {"DNSSV2", "Second Dns Server's Ip", "8.8.4.4", {}},
        {"DNSSVR1", "Dns Server1's Ip", "0.0.0.0", {}},
        {"DNSSVR2", "Dns Server2's Ip", "0.0.0.0", {}},
        {"DNSSVR3", "Dns Server3's Ip", "0.0.0.0", {}},
        {"DNSSVR4", "Dns Server4's Ip", "0.0.0.0", {}},
        {"MODE", "Work Mode", "TCP",
         words({"APRO", "MODEM", "TCP", "UDP", "HUDPDTCP", "HUDPDTCPLONG", "TCPLONG", "UDPTTL", "TCPSER",
                "UDPSER", "TELNET", "HPUDP", "HPTCP", "ZPUDP", "ZPTCP"})},
        {"RETMAIN", "Should Return To Main Server", "1", kSwitch},
        {"MCONTIME", "Multi Server Reconnect Interval", "60", {}},
        {"DEBUG", "Debug Level", "1", numbered(3)},
        {"IPR", "Serial Baudrate", "115200",
         words({"110", "300", "600", "1200", "2400", "4800", "9600", "14400", "19200", "38400", "57600", "115200",
                "230400"})},
        {"SERMODE", "Serial port commu mode", "8-NON-1",
         {{"8N1", "8-NON-1"}, {"8E1", "8-EVN-1"}, {"8O1", "8-ODD-1"}, {"7N1", "7-NON-1"},
          {"7O1", "7-ODD-1"}, {"7E1", "7-EVN-1"}, {"7M1", "7-MAR-1"}, {"7S1", "7-SPA-1"},
          {"8N2", "8-NON-2"}, {"8E2", "8-EVN-2"}, {"8O2", "8-ODD-2"}, {"7N2", "7-NON-2"},
          {"7O2", "7-ODD-2"}, {"7E2", "7-EVN-2"}, {"7M2", "7-MAR-2"}, {"7S2", "7-SPA-2"}}},
        {"DTUNORECMINU", "Dtu No Receive Time", "0", {}},
        {"IDNT", "Modem's ID number", "12345678", {}},
        {"PHONE", "Modem's Phone Number", "13900000000", {}},
        {"BYTEINT", "Bytes Finish Interval(ms)", "100", {}},
        {"CONNRGST", "Custom Register Info", "-7E01", {}},
        {"LINKRGST", "Custom Keep Online Info", "-7E00", {}},
        {"POLLTIME", "Heartbeat poll time seconds", "60", {}},
        {"RETRY", "Link Fail Retry Times", "5", {}},
        {"RDLWT", "Wait Time Between Dial Failures", "30", {}},
        {"CONFBOOT", "Wait Time Before Dial Reboot", "0", {}},
        {"EXFUN", "EXFUN", "0", words({"0", "3", "4"})},
        {"HRTAD0", "Heart Server0's Ip", "0.0.0.0", {}},
        {"HRTAD1", "Heart Server1's Ip", "0.0.0.0", {}},
        {"ECHOENABLE", "LCP ECHO", "1", kSwitch},
        {"ECHOINT", "Lcp echo interval", "60", {}},
        {"TCPKPALIVE", "TCP KeepAlive", "1", kSwitch},
        {"USERNAME", "PPP Authentication User Id", "user", {}},
        {"PASSWORD", "PPP Authentication Password", "pass", {}},
        {"APN", "Access Point Name", "internet", {}},
        {"CENT", "Center call number", "*99***1#", {}},
        {"SMSC", "Sms Center", "+8613800000000", {}},
        {"NETSUPPORT", "ModelNet support", "C7", {}, false},
        {"NETMODE", "ModelNet mode", "0", numbered(32)},
        {"AUTHTYPE", "PPP Auth mode", "0", numbered(3)},
        {"ACTI", "Activate Method", "AUTO",
         {{"AUTO", "AUTO"}, {"SMSD", "SMS-DAEMON"}, {"CTRL", "CONTROLABLE"}, {"DATA", "DATA-DAEMON"},
          {"MIXD", "MIXD-DAEMON"}}},
        {"CTRLNO", "Control Phone No.", "13900000001", {}},
        {"SMSDPSWD", "Sms Daemon Password", "1234", {}},
        {"DONPSWD", "Data Daemon PPP On Password", "DTUON", {}},
        {"DOFFPSWD", "Data Daemon PPP Off Password", "DTUOFF", {}},
        {"ISTRIGMODE", "Grps disconnet To Trigger Mode", "0", kSwitch},
        {"STRAIGHT", "Deliver Recved Tcp Data Directly", "0", kSwitch},
        {"TCPMTU", "Max Tcp Frame Len", "1024", {}},
        {"COMFIXTIME", "COM Fixed Time", "60", {}},
        {"COMFIXINFO", "COM Fixed Info", "HELLO", {}},
        {"ZSID", "ZS ID", "00000001", {}},
        {"ZSPASSWORD", "ZS password", "123456", {}},
        {"PHONE1", "sms Phone1 No.", "13900000002", {}},
        {"PHONE2", "sms Phone2 No.", "", {}},
        {"PHONE3", "sms Phone3 No.", "", {}},
        {"PHONE4", "sms Phone4 No.", "", {}},
        {"HEXSMS", "sms hex", "0", kSwitch},
        {"OPENSMSBCKP", "sms backup function", "0", kSwitch},
        {"SMSCF", "DTU SMS configure fun", "1", kSwitch},
        {"SMSCPW", "DTU SMS configure password", "123456", {}},
        {"SMSDIS", "SMS Content display fun", "0", kSwitch},
        {"MBMODE", "Mobus workmode", "0", numbered(3)},
        {"MBADDRESS", "Mobus address", "1", {}},
        {"ADCMODE1", "ADC1 workmode", "0", kSwitch},
        {"ADCMODE2", "ADC2 workmode", "0", kSwitch},
        {"DIOWORKMODE1", "DIO1 workmode", "0", numbered(4)},
        {"DIOWORKMODE2", "DIO2 workmode", "0", numbered(3)},
        {"DIOWORKMODE3", "DIO3 workmode", "0", numbered(3)},
        {"GPSTRAN", "GPS transmit channel", "0", numbered(4)},
        {"GPSTMOD", "GPS work mode", "0", kSwitch},
        {"GPSINT", "GPS transmit interval", "30", {}},
        {"GPSAD", "GPS Server's Ip", "203.0.113.30", {}},
        {"GPSPORT", "GPS Server's Port", "6001", {}},
        {"GPSID", "GPS euipment ID", "00000001", {}},
        {"GPSRMC", "GPS GPRMC", "1", kSwitch},
        {"GPSVTG", "GPS GPVTG", "0", kSwitch},
        {"GPSGGA", "GPS GPGGA", "1", kSwitch},
        {"GPSGSA", "GPS GPGSA", "0", kSwitch},
        {"GPSGSV", "GPS GPGSV", "0", kSwitch},
        {"GPSGLL", "GPS GPGLL", "0", kSwitch},
    };
    return table;
}

namespace {

// The network mode must be one the module supports.
bool supportsNetworkMode(const std::string& mask, const std::string& mode)
{
    // The mask is hexadecimal text with one bit per mode. "C7" is 1100 0111, so modes 0, 1, 2, 6
    // and 7 are supported; a mask without hex digits reads as 0 and supports none.
    const unsigned long bits = std::strtoul(mask.c_str(), nullptr, 16);
    // The mode has to be a number below the width of unsigned long, or the shift is undefined, and
    // std::stoi throws on text that is no number. The caller passes only words matched from
    // numbered(32), so 0 to 31.
    return (bits >> std::stoi(mode)) & 1UL;
}

}  // namespace

ModemSettings::ModemSettings()
{
    // Parameters take the order of the table, which is also the order in which they are listed.
    for (const Definition& definition : definitions())
        parameters_.push_back({&definition, definition.factoryValue});
}

// Returns false for an unknown name, a parameter that is not writable or an argument that is not
// accepted; the old value then stays as it was.
bool ModemSettings::write(std::string_view name, std::string_view argument)
{
    Parameter* parameter = find(name);
    if (!parameter || !parameter->definition->writable)
        return false;
    const Choices& choices = parameter->definition->choices;
    // Free text is stored unchecked, an empty argument included; addresses, ports and intervals
    // get no format or range check here.
    if (choices.empty()) {
        parameter->value = argument;
        return true;
    }
    for (const Choice& choice : choices) {
        // The match is exact and case-sensitive, and only against the command form: "8-NON-1" is
        // refused as an argument although it is the stored value.
        if (choice.word != argument)
            continue;
        // A listed choice can still be refused here. With the factory mask "C7", mode 2 passes
        // (0xC7 >> 2 is 0x31, lowest bit 1) and mode 3 does not (0x18, lowest bit 0).
        // Dereferencing the mask's value relies on NETSUPPORT staying in the table.
        if (name == "NETMODE" && !supportsNetworkMode(*value("NETSUPPORT"), choice.word))
            return false;
        parameter->value = choice.listed;
        return true;
    }
    return false;
}

// Skips the choices, the writable flag and the mask check, which is how Modem::setTraps() can
// replace the support mask. Callers must pass the listed form, as nothing translates it; false
// means only that the name is unknown.
bool ModemSettings::set(std::string_view name, std::string value)
{
    Parameter* parameter = find(name);
    if (!parameter)
        return false;
    parameter->value = std::move(value);
    return true;
}

// An unknown name gives nullopt, while a known parameter with no text, such as PHONE2 by default,
// gives an empty string.
std::optional<std::string> ModemSettings::value(std::string_view name) const
{
    const Parameter* parameter = find(name);
    if (!parameter)
        return std::nullopt;
    return parameter->value;
}

// What cannot be written over the line (the support mask) is the module's own, not a setting.
void ModemSettings::restoreDefaults()
{
    // A support mask changed through set() survives this. NETMODE goes back to its factory value
    // without being checked against that mask.
    for (Parameter& parameter : parameters_) {
        if (parameter.definition->writable)
            parameter.value = parameter.definition->factoryValue;
    }
}

std::string ModemSettings::listing(const ListingOptions& options) const
{
    // Collecting pointers lets the lines be left out or reordered for this one listing without
    // disturbing the stored order.
    std::vector<const Parameter*> listed;
    for (const Parameter& parameter : parameters_) {
        const Definition& definition = *parameter.definition;
        // GPS parameters are recognised by the start of their label, not by their command name, so
        // a new GPS row needs a label beginning with "GPS" to be hidden with the others. The
        // missing parameter is matched by command name.
        if ((options.withGps || !definition.label.starts_with("GPS")) && definition.name != options.missingParameter)
            listed.push_back(&parameter);
    }
    // Runs after the filtering, so labels that were left out do not count towards the order.
    if (options.longerLabelsFirst)
        putLongerLabelsFirst(listed);

    std::string text = "+SHOW:\r\n";
    for (const Parameter* parameter : listed)
        text += listingLine(parameter->definition->label, parameter->value);
    // Reserved lines, as a later firmware might list, until the listing no
    // longer fits the tool's 8191-byte capture.
    for (int reserved = 1; options.oversized && text.size() <= kOversizedBytes; ++reserved) {
        // Each reserved line takes 39 bytes: 34 for the padded label, 2 for ": ", 1 for "0" and 2
        // for CR LF. The size is tested before a line is added, so padding ends with the first
        // line that takes the text past 8400 bytes.
        char label[32];
        std::snprintf(label, sizeof label, "Reserved %03d", reserved);
        text += listingLine(label, "0");
    }
    return text;
}

std::string ModemSettings::listingLine(const std::string& label, const std::string& value)
{
    // Only the label passes through the fixed buffer; the value is appended as a string, so its
    // length is not limited by it. Labels are padded to 34 characters, which puts values at column
    // 36; a longer label would not be cut but would push its value to the right.
    char line[160];
    std::snprintf(line, sizeof line, "%-34s: ", label.c_str());
    return line + value + "\r\n";
}

// Every label that contains other labels goes before them; COM Fixed Info,
// whose value may hold a label's text, leads.
void ModemSettings::putLongerLabelsFirst(std::vector<const Parameter*>& listed)
{
    // A label that contains another also contains whatever that one
    // contains, so more contained labels means earlier.
    std::map<const Parameter*, long> rank;
    for (const Parameter* parameter : listed) {
        const std::string& label = parameter->definition->label;
        // The rank is the number of other listed labels found inside this one: "Server's Ip" has
        // 0, "Dns Server's Ip" 1 and "Second Dns Server's Ip" 2. The special parameter gets the
        // size of the list, which no count can reach because a label never counts itself.
        rank[parameter] = parameter->definition->name == kLabelInValueParameter
                              ? static_cast<long>(listed.size())
                              : std::count_if(listed.begin(), listed.end(), [&](const Parameter* other) {
                                    return other != parameter && label.find(other->definition->label) != std::string::npos;
                                });
    }
    // The stable sort keeps table order among equal ranks. Ranks are all worked out beforehand, so
    // the lookups in the comparison find existing entries and add none.
    std::stable_sort(listed.begin(), listed.end(),
                     [&rank](const Parameter* a, const Parameter* b) { return rank[a] > rank[b]; });
}

// The pointer leads into parameters_, so it holds only while that container is not resized; an
// unknown name gives null.
ModemSettings::Parameter* ModemSettings::find(std::string_view name)
{
    for (Parameter& parameter : parameters_) {
        if (parameter.definition->name == name)
            return &parameter;
    }
    return nullptr;
}

const ModemSettings::Parameter* ModemSettings::find(std::string_view name) const
{
    // Reuses the search above. Casting const away is harmless because that search changes nothing,
    // and the result goes back out as a pointer to const.
    return const_cast<ModemSettings*>(this)->find(name);
}

}  // namespace quillon::sim
