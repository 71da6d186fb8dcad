/*
 * Supplies the constant table of the IO page: six drop-down rows made by one helper, and a text
 * row for the Modbus address. A drop-down's listed value is matched as text against the shared
 * value list, and the position found is the item selected. The view returned points into static
 * storage.
 */
#include "settings/modbusrows.h"

namespace quillon {

namespace {

// Every list's listing value is its item's index.
constexpr std::string_view kValues[] = {"0", "1", "2", "3"};
constexpr std::string_view kModbusModes[] = {"Disable", "Net RTU", "Serial RTU"};
constexpr std::string_view kAnalogModes[] = {"Disable", "One-Time"};
// Only the first digital line can signal being online.
constexpr std::string_view kFirstDigitalModes[] = {"Disable", "Input", "Output", "Online"};
constexpr std::string_view kDigitalModes[] = {"Disable", "Input", "Output"};

// Shorter lists can share kValues because SelectedIndex searches only as many values as there are
// items: a listed "3" gives 3 for kFirstDigitalModes but -1 for kDigitalModes. A list of more than
// four items would need kValues extended.
constexpr ParamRow Mode(int control, std::string_view label, std::string_view format, int job, int text,
                        std::span<const std::string_view> items)
{
    // Text 702 follows the row's own text in the job label.
    return {.control = control, .kind = ParamKind::MappedChoice, .listingLabel = label, .format = format,
            .jobType = job, .labelTexts = {text, 702}, .items = items, .listed = kValues};
}

constexpr ParamRow kRows[] = {
    Mode(1088, "Mobus workmode", "AT+MBMODE=%d\r\n", 25, 711, kModbusModes),
    {.control = 1089, .kind = ParamKind::Text, .listingLabel = "Mobus address", .format = "AT+MBADDRESS=%s\r\n",
     .jobType = 24, .labelTexts = {711, 703}},
    Mode(1090, "ADC1 workmode", "AT+ADCMODE1=%d\r\n", 23, 705, kAnalogModes),
    Mode(1039, "ADC2 workmode", "AT+ADCMODE2=%d\r\n", 22, 706, kAnalogModes),
    Mode(1040, "DIO1 workmode", "AT+DIOWORKMODE1=%d\r\n", 21, 707, kFirstDigitalModes),
    Mode(1041, "DIO2 workmode", "AT+DIOWORKMODE2=%d\r\n", 20, 708, kDigitalModes),
    Mode(1042, "DIO3 workmode", "AT+DIOWORKMODE3=%d\r\n", 19, 709, kDigitalModes),
};

}  // namespace

std::span<const ParamRow> ModbusRows()
{
    return kRows;
}

}  // namespace quillon
