/*
 * Supplies the constant table of the GPS page, where a row ties a control to the listing label its
 * value is found under, the AT command format that writes it, a job type and the text ids of its
 * job label. The view returned points into static storage, so it stays valid for the whole run.
 */
#include "settings/gpsrows.h"

namespace quillon {

namespace {

constexpr std::string_view kChannelValues[] = {"0", "1", "2", "3"};
// Paired by position with kChannelValues: a listed "2" selects index 2, "Serial". Both arrays must
// keep the same length and order.
constexpr std::string_view kChannelItems[] = {"Disable", "Net", "Serial", "Net/Serial"};
constexpr std::string_view kProtocolValues[] = {"0", "1"};
constexpr std::string_view kProtocolItems[] = {"TCP", "UDP"};

// Every GPS job label starts with the page's own word.
constexpr int kGpsText = 815;

// The labels are lookup keys into the modem's listing, so their spelling is data and not free
// wording.
constexpr ParamRow kRows[] = {
    {.control = 1115, .kind = ParamKind::MappedChoice, .listingLabel = "GPS transmit channel",
     .format = "AT+GPSTRAN=%d\r\n", .jobType = 1, .labelTexts = {kGpsText, 802}, .items = kChannelItems,
     .listed = kChannelValues},
    {.control = 1116, .kind = ParamKind::MappedChoice, .listingLabel = "GPS work mode", .format = "AT+GPSTMOD=%d\r\n",
     .jobType = 2, .labelTexts = {kGpsText, 803}, .items = kProtocolItems, .listed = kProtocolValues},
    TextRow(1117, "GPS transmit interval", "AT+GPSINT=%s\r\n", 3, {kGpsText, 804}),
    TextRow(1118, "GPS Server's Ip", "AT+GPSAD=%s\r\n", 4, {kGpsText, 805}),
    TextRow(1067, "GPS Server's Port", "AT+GPSPORT=%s\r\n", 5, {kGpsText, 806}),
    TextRow(1068, "GPS euipment ID", "AT+GPSID=%s\r\n", 6, {kGpsText, 807}),
    SwitchRow(1114, "GPS GPRMC", "AT+GPSRMC=%d\r\n", 7, {kGpsText, 808}),
    SwitchRow(1069, "GPS GPVTG", "AT+GPSVTG=%d\r\n", 8, {kGpsText, 809}),
    SwitchRow(1070, "GPS GPGGA", "AT+GPSGGA=%d\r\n", 9, {kGpsText, 810}),
    SwitchRow(1071, "GPS GPGSA", "AT+GPSGSA=%d\r\n", 10, {kGpsText, 811}),
    SwitchRow(1072, "GPS GPGSV", "AT+GPSGSV=%d\r\n", 11, {kGpsText, 812}),
    SwitchRow(1073, "GPS GPGLL", "AT+GPSGLL=%d\r\n", 12, {kGpsText, 813}),
};

}  // namespace

std::span<const ParamRow> GpsRows()
{
    return kRows;
}

}  // namespace quillon
