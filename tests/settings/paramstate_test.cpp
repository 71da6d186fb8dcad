// A parameter row's state without widgets: what a value typed for a row becomes (or why it is
// refused), what the control then shows, and what a listing that does not name the row leaves.
#include "resources/loadtext.h"
#include "settings/devicetext.h"
#include "settings/pagerows.h"
#include "settings/paramstate.h"
#include "settings/writeifchanged.h"
#include "support/qtprinters.h"

#include <gtest/gtest.h>

#include <optional>

using namespace quillon;

namespace {

const ParamRow& RowOfSlot(std::string_view slot)
{
    for (std::span<const ParamRow> rows : PageRowTables())
        for (const ParamRow& row : rows)
            if (CommandName(row.format) == slot)
                return row;
    ADD_FAILURE() << "no row writes " << slot;
    static const ParamRow none;
    return none;
}

// The modes the simulated modem's mask "C7" offers: Auto, Force 3G, Force 2G, Force 4G, Prefer 4G.
const std::vector<int> kOffered = {0, 1, 2, 6, 7};

// Texts that fill the listing's 62 bytes, and one byte or character more.
const std::string kRoomOfA(62, 'a'), kPastRoomOfA(63, 'a');
const std::string kRoomOfChinese = QStringLiteral("你").repeated(31).toStdString(),
                  kPastRoomOfChinese = QStringLiteral("你").repeated(32).toStdString();

struct ParseCase {
    const char* name;
    const char* slot;
    const char* typed;  // UTF-8
    const char* shown;  // what the control shows afterwards (UTF-8); null: refused
    Language language = Language::English;
    std::vector<int> modeBits{};  // NetworkMode: the list the modem offers; empty before any listing
    const char* hint = nullptr;   // refused: a word the error names
};

void PrintTo(const ParseCase& c, std::ostream* out)
{
    *out << c.name;
}

const ParseCase kParseCases[] = {
    {"SwitchWord", "RETMAIN", "Enable", "Enable"},
    {"SwitchWordAnyCase", "RETMAIN", "dISABLE", "Disable"},
    {"SwitchModemValueOne", "RETMAIN", "1", "Enable"},
    {"SwitchModemValueZero", "RETMAIN", "0", "Disable"},
    {"SwitchOtherNumber", "RETMAIN", "2", nullptr, Language::English, {}, "Enable"},
    {"SwitchEmpty", "RETMAIN", "", nullptr},
    {"SwitchChineseWord", "RETMAIN", "启用", "启用", Language::Chinese},
    {"SwitchEnglishWordInChinese", "RETMAIN", "disable", "禁用", Language::Chinese},
    {"SwitchModemValueInChinese", "ECHOENABLE", "1", "启用", Language::Chinese},
    {"SwitchChineseWordInEnglish", "RETMAIN", "启用", nullptr},
    {"ChoiceWord", "MODE", "udp", "UDP"},
    {"ChoiceUnknown", "MODE", "TCPX", nullptr, Language::English, {}, "TCPLONG"},
    {"ChoiceListedWord", "SERMODE", "7-odd-1", "7-ODD-1"},
    {"ChoiceWordOfItsOwn", "ACTI", "Controlable", "CONTROLABLE"},
    {"ChoiceBaudRate", "IPR", "9600", "9600"},
    {"ChoiceBaudRateNotOffered", "IPR", "9601", nullptr},
    {"MappedWord", "HEXSMS", "hex", "HEX"},
    {"MappedListedValue", "HEXSMS", "1", "HEX"},
    {"MappedListedValueNotIndex", "EXFUN", "3", "TTL"},
    {"MappedIndexIsNoListedValue", "EXFUN", "1", nullptr},
    {"IndexWord", "AUTHTYPE", "pap", "PAP"},
    {"IndexListedNumber", "AUTHTYPE", "1", "CHAP"},
    {"IndexPastItems", "AUTHTYPE", "3", nullptr},
    {"IndexWordsReversed", "STRAIGHT", "0", "Enable"},
    // The listing reads "abc" as 0; typed, a slip must not pick the first item.
    {"IndexMisspeltWord", "STRAIGHT", "disabled", nullptr, Language::English, {}, "Disable"},
    {"IndexWordNoNumber", "AUTHTYPE", "chapp", nullptr},
    {"IndexNumberWithTail", "AUTHTYPE", "1x", nullptr},
    {"IndexSignedNumber", "AUTHTYPE", "+1", nullptr},
    {"NumberedItem", "SVRCNT", "5", "5"},
    {"NumberedPastItems", "DEBUG", "3", nullptr},
    {"ModeBeforeAnyListing", "NETMODE", "force gsm", "Force GSM"},
    {"ModeOffered", "NETMODE", "Prefer 4G", "Prefer 4G", Language::English, kOffered},
    {"ModeNotOffered", "NETMODE", "Force GSM", nullptr, Language::English, kOffered, "Prefer 4G"},
    {"ModeEmpty", "NETMODE", "", nullptr},
    {"ModeListedNumber", "NETMODE", "6", "Force 4G", Language::English, kOffered},
    {"ModeNumberNotOffered", "NETMODE", "30", nullptr, Language::English, kOffered},
    {"Address", "DNSSVR", "10.0.0.1", "10.0.0.1"},
    {"AddressLeadingZeros", "DNSSVR", "010.000.000.001", "10.0.0.1"},
    {"AddressHighest", "DNSSVR", "255.255.255.255", "255.255.255.255"},
    {"AddressOctetPast255", "DNSSVR", "256.1.1.1", nullptr, Language::English, {}, "255"},
    {"AddressThreeNumbers", "DNSSVR", "1.2.3", nullptr},
    {"AddressFiveNumbers", "DNSSVR", "1.2.3.4.5", nullptr},
    {"AddressLeadingSpace", "DNSSVR", " 1.2.3.4", nullptr},
    {"AddressTrailingLineEnd", "DNSSVR", "1.2.3.4\n", nullptr},
    {"AddressFourDigits", "DNSSVR", "1.2.3.0004", nullptr},
    {"AddressSign", "DNSSVR", "+1.2.3.4", nullptr},
    {"AddressFullWidthDigits", "DNSSVR", "１.２.３.４", nullptr},
    {"AddressArabicIndicDigits", "DNSSVR", "١.2.3.4", nullptr},
    {"AddressEmpty", "DNSSVR", "", nullptr},
    {"Text", "APN", "cmnet", "cmnet"},
    {"TextEmpty", "APN", "", ""},
    {"TextChinese", "COMFIXINFO", "你好", "你好"},
    {"TextServerAddress", "IPAD", "example.org", "example.org"},
    {"TextCarriageReturn", "APN", "a\rb", nullptr},
    {"TextLineFeed", "APN", "cmnet\n", nullptr},
    // The listing gives a text back only up to a blank, without trailing dots and not at all past
    // 62 bytes: such a value would be written again by every restore.
    {"TextBlank", "APN", "my apn", nullptr, Language::English, {}, "without blanks"},
    {"TextTab", "APN", "my\tapn", nullptr},
    {"TextLeadingBlank", "APN", " cmnet", nullptr},
    {"TextTrailingDot", "APN", "cmnet.", nullptr, Language::English, {}, "ending in a dot"},
    {"TextInnerDot", "APN", "cm.net", "cm.net"},
    {"TextOfTheListingsRoom", "APN", kRoomOfA.c_str(), kRoomOfA.c_str()},
    {"TextPastTheListingsRoom", "APN", kPastRoomOfA.c_str(), nullptr, Language::English, {}, "62 bytes"},
    // Two bytes a character.
    {"TextChineseOfTheListingsRoom", "COMFIXINFO", kRoomOfChinese.c_str(), kRoomOfChinese.c_str()},
    {"TextChinesePastTheListingsRoom", "COMFIXINFO", kPastRoomOfChinese.c_str(), nullptr},
};

class ParseParamValueTable : public testing::TestWithParam<ParseCase> {
protected:
    void TearDown() override { SetThreadLanguage(Language::English); }
};

TEST_P(ParseParamValueTable, TakenAsTheControlWouldOrRefusedWithAReason)
{
    const ParseCase& c = GetParam();
    SetThreadLanguage(c.language);
    const ParamRow& row = RowOfSlot(c.slot);
    ParamState current;
    current.modeBits = c.modeBits;
    current.text = "before";
    QString error;
    const std::optional<ParamState> parsed = ParseParamValue(row, current, QString::fromUtf8(c.typed), &error);
    if (!c.shown) {
        EXPECT_FALSE(parsed) << "shows " << ShownValue(row, *parsed).toStdString();
        EXPECT_FALSE(error.isEmpty());
        if (c.hint) {
            EXPECT_TRUE(error.contains(QString::fromUtf8(c.hint))) << error.toStdString();
        }
        if (row.kind == ParamKind::NetworkMode && !c.modeBits.empty()) {
            EXPECT_FALSE(error.contains(QStringLiteral("Force GSM"))) << "only the modem's own modes are offered";
        }
        return;
    }
    ASSERT_TRUE(parsed) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(ShownValue(row, *parsed), QString::fromUtf8(c.shown));
    EXPECT_EQ(parsed->modeBits, current.modeBits) << "the list the modem offers stays";
    if (!IsDropDown(row.kind)) {
        EXPECT_EQ(parsed->text, DeviceBytes(QString::fromUtf8(c.shown))) << "the bytes the command carries";
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ParseParamValueTable, testing::ValuesIn(kParseCases),
                         [](const testing::TestParamInfo<ParseCase>& info) { return info.param.name; });

TEST(ParseParamValue, ANullErrorIsAllowed)
{
    EXPECT_FALSE(ParseParamValue(RowOfSlot("DNSSVR"), {}, QStringLiteral("1.2.3"), nullptr));
}

// What the control shows for a state, including states no listing gives it.
TEST(ShownValue, EveryKindAndSelectionsOutsideTheItems)
{
    SetThreadLanguage(Language::English);
    const struct {
        const char* slot;
        int index;
        QByteArray text;
        const char* shown;
    } cases[] = {
        {"RETMAIN", 0, {}, "Disable"},
        {"RETMAIN", 1, {}, "Enable"},
        {"RETMAIN", 2, {}, ""},
        {"RETMAIN", -1, {}, ""},
        {"MODE", 6, {}, "TCPLONG"},
        {"MODE", 15, {}, ""},
        {"EXFUN", 1, {}, "TTL"},
        {"AUTHTYPE", 2, {}, "PAP"},
        {"SVRCNT", 5, {}, "5"},
        {"SVRCNT", 6, {}, ""},
        {"NETMODE", 7, {}, "Prefer 4G"},  // the bit, whatever list holds it
        {"NETMODE", 31, {}, ""},
        {"NETMODE", 32, {}, ""},
        {"NETMODE", -1, {}, ""},
        {"DNSSVR", -1, "8.8.4.4", "8.8.4.4"},
        {"APN", -1, "\xc4\xe3\xba\xc3", "你好"},  // the modem's GB18030
        {"APN", 3, "", ""},
    };
    for (const auto& c : cases) {
        ParamState state;
        state.index = c.index;
        state.text = c.text;
        state.modeBits = {0};
        EXPECT_EQ(ShownValue(RowOfSlot(c.slot), state), QString::fromUtf8(c.shown)) << c.slot << " " << c.index;
    }
}

// A listing that does not name a row leaves its control as it was; the network mode needs both of
// its lines.
TEST(ReadParamState, NothingForARowTheListingDoesNotName)
{
    const std::string listing = "+SHOW:\r\nServer's Ip: 10.0.0.1\r\nModelNet mode: 7\r\nEXFUN: 3\r\nOK\r\n";
    for (const char* slot : {"RETMAIN", "MODE", "HEXSMS", "AUTHTYPE", "SVRCNT", "NETMODE", "DNSSVR", "APN"})
        EXPECT_FALSE(ReadParamState(RowOfSlot(slot), listing)) << slot;
    for (const char* slot : {"IPAD", "EXFUN"})
        EXPECT_TRUE(ReadParamState(RowOfSlot(slot), listing)) << slot;
}

}  // namespace
