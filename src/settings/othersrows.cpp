/*
 * Supplies the constant table of the Advanced page, which tells for each parameter how it is found
 * in a listing and written by an AT command. A row's kind decides how its listed value becomes a
 * selection: IndexChoice takes it as a position, Choice compares it with the item texts, and
 * Switch reads anything but "0" as 1. NetworkMode gets no index from the row alone, since its list
 * depends on the modem's support mask.
 */
#include "settings/othersrows.h"

#include "settings/networkmode.h"

namespace quillon {

namespace {

// The position is the value: a listed "1" selects "CHAP", so reordering the items would change
// what a listing selects.
constexpr std::string_view kAuthTypes[] = {"Auto", "CHAP", "PAP"};
constexpr std::string_view kActivations[] = {"AUTO", "SMS-DAEMON", "CONTROLABLE", "DATA-DAEMON", "MIXD-DAEMON"};
// Parallel to kActivations: the listing has the long word and the command carries the short one at
// the same index, so "CONTROLABLE" at 2 goes with "CTRL". Both arrays must change together.
constexpr std::string_view kActivationCommands[] = {"AUTO", "SMSD", "CTRL", "DATA", "MIXD"};
// The modem's "0" means the data is delivered directly: "Enable" comes first.
constexpr std::string_view kDirectDelivery[] = {"Enable", "Disable"};

// The format must fit the kind: text rows and the Choice row, which sends a word, take %s; Switch,
// IndexChoice and NetworkMode rows send a number and take %d.
constexpr ParamRow kRows[] = {
    TextRow(1083, "PPP Authentication User Id", "AT+USERNAME=%s\r\n", 44, {502}),
    TextRow(1084, "PPP Authentication Password", "AT+PASSWORD=%s\r\n", 43, {503}),
    TextRow(1085, "Access Point Name", "AT+APN=%s\r\n", 42, {504}),
    TextRow(1086, "Center call number", "AT+CENT=%s\r\n", 41, {505}),
    TextRow(1043, "Sms Center", "AT+SMSC=%s\r\n", 40, {506}),
    {.control = 1049, .kind = ParamKind::NetworkMode, .listingLabel = kNetworkModeLabel,
     .format = "AT+NETMODE=%d\r\n", .jobType = 38, .labelTexts = {530}, .items = kNetworkModes},
    {.control = 1052, .kind = ParamKind::IndexChoice, .listingLabel = "PPP Auth mode", .format = "AT+AUTHTYPE=%d\r\n",
     .jobType = 39, .labelTexts = {531}, .items = kAuthTypes},
    {.control = 1041, .kind = ParamKind::Choice, .listingLabel = "Activate Method", .format = "AT+ACTI=%s\r\n",
     .jobType = 66, .labelTexts = {509}, .items = kActivations, .commands = kActivationCommands},
    TextRow(1045, "Control Phone No.", "AT+CTRLNO=%s\r\n", 36, {510}),
    TextRow(1046, "Sms Daemon Password", "AT+SMSDPSWD=%s\r\n", 35, {511}),
    TextRow(1047, "Data Daemon PPP On Password", "AT+DONPSWD=%s\r\n", 34, {512}),
    TextRow(1048, "Data Daemon PPP Off Password", "AT+DOFFPSWD=%s\r\n", 33, {513}),
    {.control = 1042, .kind = ParamKind::Switch, .listingLabel = "Grps disconnet To Trigger Mode",
     .format = "AT+ISTRIGMODE=%d\r\n", .jobType = 65, .labelTexts = {514}},
    {.control = 1057, .kind = ParamKind::IndexChoice, .listingLabel = "Deliver Recved Tcp Data Directly",
     .format = "AT+STRAIGHT=%d\r\n", .jobType = 51, .labelTexts = {516}, .items = kDirectDelivery},
    TextRow(1051, "Max Tcp Frame Len", "AT+TCPMTU=%s\r\n", 32, {517}),
    TextRow(1050, "COM Fixed Time", "AT+COMFIXTIME=%s\r\n", 88, {518}),
    TextRow(1120, "COM Fixed Info", "AT+COMFIXINFO=%s\r\n", 89, {519}),
    TextRow(1055, "ZS ID", "AT+ZSID=%s\r\n", 27, {520}),
    TextRow(1056, "ZS password", "AT+ZSPASSWORD=%s\r\n", 26, {521}),
};

}  // namespace

std::span<const ParamRow> OthersRows()
{
    return kRows;
}

}  // namespace quillon
