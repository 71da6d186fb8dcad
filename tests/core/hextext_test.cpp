/*
 * Checks the conversion between hex text and bytes in both directions. Each table row sends one
 * text through the check and the parser separately, since text the check rejects can still yield
 * bytes. A second test turns bytes into text and feeds one result back to the parser, so the two
 * directions are held to the same format.
 */
#include "core/hextext.h"
#include "support/qtprinters.h"

#include <gtest/gtest.h>

using namespace quillon;

namespace {

struct HexCase {
    const char* name;
    QString text;
    bool hex;          // IsHexText
    QByteArray bytes;  // ParseHexText
};

void PrintTo(const HexCase& c, std::ostream* out)
{
    *out << c.name;
}

class HexTextTest : public testing::TestWithParam<HexCase> {};

// The parser does not depend on the check's verdict: "4g" is not hex text, yet it parses to the
// single byte 0x04.
TEST_P(HexTextTest, ChecksAndParses)
{
    EXPECT_EQ(IsHexText(GetParam().text), GetParam().hex);
    EXPECT_EQ(ParseHexText(GetParam().text), GetParam().bytes);
}

// The count is of pieces, not characters: "41" taken 1000 times is 2000 characters and parses to
// 1000 bytes.
QString Repeated(const char* piece, int times)
{
    return QString::fromLatin1(piece).repeated(times);
}

// A lone digit is a byte when a space follows it and is dropped at the end of the text: "41 5 4"
// gives 0x41 and 0x05, and the 4 is lost. In "g4 41" the first group counts as zero. That result
// needs an explicit length for its NUL, and a split literal because A would otherwise join the hex
// escape.
INSTANTIATE_TEST_SUITE_P(
    Table, HexTextTest,
    testing::Values(HexCase{"PairsAndALoneDigitDropped", "41 54 d", true, QByteArray("AT")},
                    HexCase{"LoneDigitBeforeASpaceIsAByte", "41 5 4", true, QByteArray("A\x05")},
                    HexCase{"PairsWithoutSpaces", "4154", true, QByteArray("AT")},
                    HexCase{"SingleDigits", "1 2 3", true, QByteArray("\x01\x02")},
                    HexCase{"OddLengthDropsTheLast", "415", true, QByteArray("A")},
                    HexCase{"SpacesOnly", "   ", true, QByteArray()},
                    HexCase{"Empty", "", false, QByteArray()},
                    HexCase{"NotHexDigit", "4g", false, QByteArray("\x04")},
                    HexCase{"GroupWithoutLeadingDigit", "g4 41", false, QByteArray("\x00" "A", 2)},
                    HexCase{"UpperAndLowerCase", "aB Cd", true, QByteArray("\xab\xcd")},
                    HexCase{"TwoThousandCharacters", Repeated("41", 1000), true, QByteArray(1000, 'A')},
                    HexCase{"TwoHundredFiftySixCharacters", Repeated("7e", 128), true, QByteArray(128, '~')}),
    [](const testing::TestParamInfo<HexCase>& info) { return info.param.name; });

TEST(BytesToHexText, LowercasePairsUpToTheFirstNul)
{
    EXPECT_EQ(BytesToHexText("AT"), "41 54");
    // The explicit length brings the 0x41 behind the NUL into the array, so its absence from the
    // result shows that conversion stops at the NUL.
    EXPECT_EQ(BytesToHexText(QByteArray("\xAB\x0d\x00\x41", 4)), "ab 0d");
    EXPECT_EQ(BytesToHexText(""), "");
    // The send line's round trip: text, hex, and back.
    EXPECT_EQ(ParseHexText(BytesToHexText("AT+VER\r\n") + " "), "AT+VER\r\n");
}

}  // namespace
