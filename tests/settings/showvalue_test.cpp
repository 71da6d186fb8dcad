// Finding values in the settings listing, and reading IP addresses from them.
#include "settings/ipvalue.h"
#include "settings/showvalue.h"

#include <gtest/gtest.h>

using namespace quillon;
using namespace std::string_literals;

namespace {

// One row: the listing to search, the label looked for, the expected return value and the expected
// text. In rows with found set to false the value field is not compared, because the test then
// expects the caller's string to be left as it was.
struct ListingCase {
    const char* name;
    // A std::string and not a char pointer, so that a listing can hold NUL bytes past its visible
    // text; rows that do so need the s suffix on their literal.
    std::string listing;
    std::string label;
    bool found;
    std::string value;
};

// Test names carry the case's name, not its bytes.
void PrintTo(const ListingCase& c, std::ostream* out)
{
    *out << c.name;
}

// Parentheses matter here: braces would build a two-character string from the codes 62 and 'x'.
// Both strings must stay above the table, since objects in one file are initialised in the order
// they are defined.
const std::string kSixtyTwo(62, 'x');
const std::string kSixtyThree(63, 'x');

const ListingCase kListingCases[] = {
    {"PlainLine", "+SHOW:\r\nServer's Port      : 5001\r\n", "Server's Port", true, "5001"},
    // Labels inside longer labels and inside values, in both orders: the line of the label's own wins.
    {"ServerAfterDns", "Dns Server's Ip: 8.8.8.8\r\nServer's Ip: 10.0.0.1\r\n", "Server's Ip", true, "10.0.0.1"},
    {"ServerBeforeDns", "Server's Ip: 10.0.0.1\r\nDns Server's Ip: 8.8.8.8\r\n", "Server's Ip", true, "10.0.0.1"},
    {"ServerAfterSecondary", "Secondary Server's Ip: 2.2.2.2\r\nServer's Ip: 1.1.1.1\r\n", "Server's Ip", true,
     "1.1.1.1"},
    {"ServerAfterGps", "GPS Server's Ip: 3.3.3.3\r\nServer's Ip: 1.1.1.1\r\n", "Server's Ip", true, "1.1.1.1"},
    {"DnsAfterSecondDns", "Second Dns Server's Ip: 8.8.4.4\r\nDns Server's Ip: 8.8.8.8\r\n", "Dns Server's Ip",
     true, "8.8.8.8"},
    {"DnsBeforeSecondDns", "Dns Server's Ip: 8.8.8.8\r\nSecond Dns Server's Ip: 8.8.4.4\r\n", "Dns Server's Ip",
     true, "8.8.8.8"},
    {"Server1AfterHeartAndDns", "Heart Server1's Ip: 4.4.4.4\r\nDns Server1's Ip: 5.5.5.5\r\nServer1's Ip: 6.6.6.6\r\n",
     "Server1's Ip", true, "6.6.6.6"},
    {"Server1BeforeHeartAndDns", "Server1's Ip: 6.6.6.6\r\nHeart Server1's Ip: 4.4.4.4\r\nDns Server1's Ip: 5.5.5.5\r\n",
     "Server1's Ip", true, "6.6.6.6"},
    {"LabelInsideAnEarlierValue", "COM Fixed Info   : Work Mode:UDP\r\nWork Mode        : TCP\r\n", "Work Mode", true,
     "TCP"},
    {"LabelInsideALaterValue", "Work Mode        : TCP\r\nCOM Fixed Info   : Work Mode:UDP\r\n", "Work Mode", true,
     "TCP"},
    {"OwnLineAtTheVeryStart", "Server's Ip:1.1.1.1\r\nDns Server's Ip: 8.8.8.8\r\n", "Server's Ip", true, "1.1.1.1"},
    {"OnlyInsideALongerLabelFirstOccurrenceCounts", "Dns Server's Ip: 8.8.8.8\r\n", "Server's Ip", true, "8.8.8.8"},
    {"TextBeforeTheColonFallsBackToFirstOccurrence", "Dns Server's Ip: 8.8.8.8\r\nServer's Ip (main): 1.1.1.1\r\n",
     "Server's Ip", true, "8.8.8.8"},
    {"OwnLineWithoutLineEndGivesNoValueNotAnother", "Dns Server's Ip: 8.8.8.8\r\nServer's Ip: 1.1.1.1",
     "Server's Ip", false, ""},
    {"LabelMidLine", "garbage Debug Level: 2\r\n", "Debug Level", true, "2"},
    {"LastLineWithoutLineEnd", "Work Mode: TCP\r\nDebug Level: 2", "Debug Level", false, ""},
    {"LineEndOnlyCr", "Debug Level: 2\rWork Mode: TCP\n", "Debug Level", false, ""},
    {"LabelMissing", "Work Mode: TCP\r\n", "Debug Level", false, ""},
    {"LineEndOfALaterLine", "Debug Level: 2\rX\nY\r\n", "Debug Level", true, "2"},
    {"SixtyTwoCharactersWhole", "Info: " + kSixtyTwo + "\r\n", "Info", true, kSixtyTwo},
    {"SixtyThreeCharactersEmpty", "Info: " + kSixtyThree + "\r\n", "Info", true, ""},
    {"CutAtTheFirstSpace", "Work Mode: TCP LONG\r\n", "Work Mode", true, "TCP"},
    {"OnlyDots", "Info: ....\r\n", "Info", true, ""},
    {"TrailingDots", "Info: 1.2.3.\r\n", "Info", true, "1.2.3"},
    {"NoColon", "Info 42\r\n", "Info", true, ""},
    {"NothingAfterTheColon", "Info:   \r\n", "Info", true, ""},
    {"TabsAndLoneCrSkippedAfterColon", "Info:\t\r 7\r\n", "Info", true, "7"},
    {"OnlyTheFirstColonCounts", "Info: a:b c\r\n", "Info", true, "a:b"},
    {"EverythingBeforeTheColonIgnored", "Info (seconds) : 60\r\n", "Info", true, "60"},
    {"CaseSensitive", "debug level: 2\r\n", "Debug Level", false, ""},
    {"EightBitBytesKept", "Name: \xC9\xE8\xD6\xC3\r\n", "Name", true, "\xC9\xE8\xD6\xC3"},
    {"NulEndsTheText", "Work Mode: TCP\r\n\0Debug Level: 2\r\n"s, "Debug Level", false, ""},
    {"NulBeforeTheLineEnd", "Debug Level: 2\0\r\n"s, "Debug Level", false, ""},
    {"EmptyListing", "", "Info", false, ""},
};

// Holds no state; it exists because TEST_P needs a class that carries the parameter type.
class FindShowValueCases : public testing::TestWithParam<ListingCase> {};

TEST_P(FindShowValueCases, FindsTheValue)
{
    const ListingCase& c = GetParam();
    // The starting text tells two outcomes apart: a label that is not found must leave it alone,
    // and a label found without a value must replace it with "".
    std::string value = "before";
    EXPECT_EQ(FindShowValue(c.listing, c.label, value), c.found);
    EXPECT_EQ(value, c.found ? c.value : "before");
}

// The row names become part of the test names, so each must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Listing, FindShowValueCases, testing::ValuesIn(kListingCases),
                         [](const testing::TestParamInfo<ListingCase>& info) { return info.param.name; });

TEST(ExtractShowValue, ClearsAnEarlierValueWhenTheLineHasNone)
{
    std::string value = "old";
    // Takes a single line with its line end, not a listing. A line without a colon still returns
    // true, as in the NoColon row above.
    EXPECT_TRUE(ExtractShowValue("Info\r\n", value));
    EXPECT_EQ(value, "");
}

// The address is the text expected after parsing and formatting again, so it may differ from the
// input.
struct IpCase {
    const char* name;
    const char* text;
    const char* address;
};

void PrintTo(const IpCase& c, std::ostream* out)
{
    *out << c.name;
}

// Only the low eight bits of a number are kept: 300 is 256 + 44, which gives 44. The twenty nines
// are one less than a multiple of 256, which gives 255. In "1..3.4" the empty second number ends
// the reading, so 3 and 4 do not move up into earlier places and the rest stays zero.
const IpCase kIpCases[] = {
    {"Plain", "192.168.1.1", "192.168.1.1"},
    {"LeadingZerosDropped", "192.168.001.001", "192.168.1.1"},
    {"LowEightBits", "300.1.2.3", "44.1.2.3"},
    {"ManyDigitsStillLowEightBits", "99999999999999999999.1.2.3", "255.1.2.3"},
    {"MissingOctetsAreZero", "10.1", "10.1.0.0"},
    {"EmptyNumberStopsReading", "1..3.4", "1.0.0.0"},
    {"TrailingTextIgnored", "1.2.3.4x", "1.2.3.4"},
    {"FifthNumberIgnored", "1.2.3.4.5", "1.2.3.4"},
    {"NoNumber", "abc", "0.0.0.0"},
    {"Empty", "", "0.0.0.0"},
    {"SignIsNotANumber", "-1.2.3.4", "0.0.0.0"},
};

class IpAddressCases : public testing::TestWithParam<IpCase> {};

TEST_P(IpAddressCases, ReadsTheAddress)
{
    // Goes through both functions, so a row fails if either one is wrong, but it cannot show how
    // the octets lie inside the number.
    EXPECT_EQ(FormatIpAddress(ParseIpAddress(GetParam().text)), GetParam().address);
}

INSTANTIATE_TEST_SUITE_P(Ip, IpAddressCases, testing::ValuesIn(kIpCases),
                         [](const testing::TestParamInfo<IpCase>& info) { return info.param.name; });

// The round trip above would also pass if both functions shared another byte order. This pins the
// number itself: the 1 lands in bits 24 to 31 and the 4 in bits 0 to 7.
TEST(IpAddress, FirstOctetInTheTopByte)
{
    EXPECT_EQ(ParseIpAddress("1.2.3.4"), 0x01020304u);
}

}  // namespace
