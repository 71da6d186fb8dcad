#include "settings/gpsrows.h"

namespace quillon {

namespace {

constexpr std::string_view kChannelValues[] = {"0", "1", "2", "3"};
constexpr std::string_view kChannelItems[] = {"Disable", "Net", "Serial", "Net/Serial"};
constexpr std::string_view kProtocolValues[] = {"0", "1"};
constexpr std::string_view kProtocolItems[] = {"TCP", "UDP"};

constexpr ParamRow Text(int control, std::string_view label, std::string_view format, int job, int text)
{
    return {.control = control, .kind = ParamKind::Text, .listingLabel = label, .format = format, .jobType = job,
            .labelTexts = {815, text}};
}

constexpr ParamRow Sentence(int control, std::string_view label, std::string_view format, int job, int text)
{
    return {.control = control, .kind = ParamKind::Switch, .listingLabel = label, .format = format, .jobType = job,
            .labelTexts = {815, text}};
}

constexpr ParamRow kRows[] = {
    {.control = 1115, .kind = ParamKind::MappedChoice, .listingLabel = "GPS transmit channel",
     .format = "AT+GPSTRAN=%d\r\n", .jobType = 1, .labelTexts = {815, 802}, .items = kChannelItems,
     .listed = kChannelValues},
    {.control = 1116, .kind = ParamKind::MappedChoice, .listingLabel = "GPS work mode", .format = "AT+GPSTMOD=%d\r\n",
     .jobType = 2, .labelTexts = {815, 803}, .items = kProtocolItems, .listed = kProtocolValues},
    Text(1117, "GPS transmit interval", "AT+GPSINT=%s\r\n", 3, 804),
    Text(1118, "GPS Server's Ip", "AT+GPSAD=%s\r\n", 4, 805),
    Text(1067, "GPS Server's Port", "AT+GPSPORT=%s\r\n", 5, 806),
    Text(1068, "GPS euipment ID", "AT+GPSID=%s\r\n", 6, 807),
    Sentence(1114, "GPS GPRMC", "AT+GPSRMC=%d\r\n", 7, 808),
    Sentence(1069, "GPS GPVTG", "AT+GPSVTG=%d\r\n", 8, 809),
    Sentence(1070, "GPS GPGGA", "AT+GPSGGA=%d\r\n", 9, 810),
    Sentence(1071, "GPS GPGSA", "AT+GPSGSA=%d\r\n", 10, 811),
    Sentence(1072, "GPS GPGSV", "AT+GPSGSV=%d\r\n", 11, 812),
    Sentence(1073, "GPS GPGLL", "AT+GPSGLL=%d\r\n", 12, 813),
};

}  // namespace

std::span<const ParamRow> GpsRows()
{
    return kRows;
}

}  // namespace quillon
