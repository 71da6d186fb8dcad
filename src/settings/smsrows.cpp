/*
 * Lists the SMS page's parameters as a compile-time table whose row order is both the fill and the
 * collection order.
 */
#include "settings/smsrows.h"

namespace quillon {

namespace {

// Parallel to kFormatItems, so both must keep the same order: a listed "1" selects position 1,
// shows "HEX" and, as the row has no `commands`, is sent as AT+HEXSMS=1.
constexpr std::string_view kFormatValues[] = {"0", "1"};
constexpr std::string_view kFormatItems[] = {"Normal", "HEX"};

constexpr ParamRow kRows[] = {
    TextRow(1039, "sms Phone1 No.", "AT+PHONE1=%s\r\n", 18, {614, 603}),
    TextRow(1040, "sms Phone2 No.", "AT+PHONE2=%s\r\n", 17, {614, 604}),
    TextRow(1041, "sms Phone3 No.", "AT+PHONE3=%s\r\n", 16, {614, 605}),
    TextRow(1042, "sms Phone4 No.", "AT+PHONE4=%s\r\n", 15, {614, 606}),
    {.control = 1038, .kind = ParamKind::MappedChoice, .listingLabel = "sms hex", .format = "AT+HEXSMS=%d\r\n",
     .jobType = 14, .labelTexts = {614, 608}, .items = kFormatItems, .listed = kFormatValues},
    SwitchRow(1043, "sms backup function", "AT+OPENSMSBCKP=%d\r\n", 13, {615, 609}),
    SwitchRow(1087, "DTU SMS configure fun", "AT+SMSCF=%d\r\n", 29, {611}),
    TextRow(1054, "DTU SMS configure password", "AT+SMSCPW=%s\r\n", 28, {612}),
    SwitchRow(1088, "SMS Content display fun", "AT+SMSDIS=%d\r\n", 30, {616}),
};

}  // namespace

std::span<const ParamRow> SmsRows()
{
    return kRows;
}

}  // namespace quillon
