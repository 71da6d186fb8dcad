// The console's text on its own: the same bytes give the same text however a stream splits them
// into batches.
#include "core/consoletext.h"
#include "support/qtprinters.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace quillon;

namespace {

enum class Shown { Chars, Hex };

// The text as a console shows it after each batch.
class Screen {
public:
    // The wrap width goes straight to the ConsoleText, which lives as long as the Screen, so
    // whatever it carries from one batch to the next stays within one stream.
    Screen(Shown kind, bool timeDisplay, qsizetype wrapWidth) : console(wrapWidth), kind(kind), timeDisplay(timeDisplay) {}

    // Only the first call counts as the start of a burst; the later ones continue it. A stream is
    // therefore one burst however it is cut, and that makes the texts of different cuts
    // comparable.
    void Batch(QByteArrayView bytes)
    {
        const bool burst = std::exchange(first, false);
        ConsoleText::Prefixes prefix;
        // The stamp is a fixed moment rather than the clock, so two runs over the same bytes can
        // be compared character by character. Later batches pass nullopt, as they bring no new
        // time.
        if (timeDisplay)
            prefix = ConsoleText::TimePrefixes(burst ? std::optional(QDateTime(QDate(2026, 3, 7), QTime(9, 5, 3, 45)))
                                                     : std::nullopt);
        if (kind == Shown::Chars) {
            // The console is told whether the shown text already ends its line. For the first
            // batch the text is empty and the answer is false, which is why the expected character
            // texts begin with a line feed.
            text += console.Chars(bytes, burst, text.endsWith(QLatin1Char('\n')), prefix);
            return;
        }
        // A dump line may still be short when a batch ends, so the next piece can ask to replace
        // it. Such a replacement needs a finished last line to take away, hence the check for the
        // line feed before AppendTo changes the text.
        const ConsoleText::Piece piece = console.Hex(bytes, burst, prefix);
        if (piece.replacesLastLine) {
            EXPECT_TRUE(text.endsWith(QLatin1Char('\n')));
        }
        piece.AppendTo(text);
    }

    QString text;

private:
    ConsoleText console;
    bool first = true;
    Shown kind;
    bool timeDisplay;
};

// Cuts are ascending offsets into the bytes, and n cuts give n + 1 batches. With cuts 1 and 3 over
// five bytes the batches are [0,1), [1,3) and [3,5); with none the whole stream is one batch.
QString InBatches(Shown kind, bool timeDisplay, QByteArrayView bytes, const std::vector<qsizetype>& cuts,
                  qsizetype wrapWidth)
{
    Screen screen(kind, timeDisplay, wrapWidth);
    qsizetype from = 0;
    for (const qsizetype cut : cuts) {
        screen.Batch(bytes.sliced(from, cut - from));
        from = cut;
    }
    screen.Batch(bytes.sliced(from));
    return screen.text;
}

struct StreamCase {
    const char* name;
    Shown kind;
    QByteArray bytes;
    QString timeless;  // the whole stream without time display (characters start on a line of their own)
    qsizetype wrapWidth = ConsoleText::kWrapWidth;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const StreamCase& c, std::ostream* out)
{
    *out << c.name;
}

class ConsoleTextSplitTest : public testing::TestWithParam<StreamCase> {};

TEST_P(ConsoleTextSplitTest, EverySplitShowsTheSameText)
{
    const StreamCase& c = GetParam();
    // This ties the unsplit text to a literal. The loops below compare only against the unsplit
    // text, so with time display on they check that the cuts agree, not what the prefix looks
    // like.
    EXPECT_EQ(InBatches(c.kind, false, c.bytes, {}, c.wrapWidth), c.timeless);
    for (const bool timeDisplay : {false, true}) {
        const QString whole = InBatches(c.kind, timeDisplay, c.bytes, {}, c.wrapWidth);
        std::vector<qsizetype> everyByte;
        // Cuts run from 1 to size - 1, so neither batch is empty. The same offsets are collected
        // and then used together, which hands the stream over one byte at a time.
        for (qsizetype cut = 1; cut < c.bytes.size(); ++cut) {
            EXPECT_EQ(InBatches(c.kind, timeDisplay, c.bytes, {cut}, c.wrapWidth), whole)
                << "cut at " << cut << ", time " << timeDisplay;
            everyByte.push_back(cut);
        }
        EXPECT_EQ(InBatches(c.kind, timeDisplay, c.bytes, everyByte, c.wrapWidth), whole)
            << "byte by byte, time " << timeDisplay;
    }
}

// Steps of 7 keep the bytes distinct for the counts used here: 32 of them run from 0 to 217, a mix
// of printable and unprintable values.
QByteArray Counting(int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += char(i * 7);
    return bytes;
}

// Each group of 16 goes through a fresh ConsoleText, so no state passes between lines. 24 bytes
// give a line of 16 and one of 8. The lines come from Hex itself, so the hex cases check how
// batches join up, not the layout of a line.
QString DumpOf(QByteArrayView bytes)
{
    QString lines;
    for (qsizetype at = 0; at < bytes.size(); at += 16) {
        ConsoleText one;
        lines += one.Hex(bytes.sliced(at, std::min<qsizetype>(16, bytes.size() - at)), true, {}).text;
    }
    return lines;
}

// Arrays holding a NUL need an explicit length, or the literal would end there. A literal is split
// before "defg" because a hex escape would swallow the d, e and f. At width 4, "abcd" followed by
// LF fills its line without adding an empty one. U+10000 takes two UTF-16 units, so after "abc" it
// would reach five and moves to the next line whole.
INSTANTIATE_TEST_SUITE_P(
    Streams, ConsoleTextSplitTest,
    testing::Values(
        StreamCase{"LinesWithCrLfNulAndTwoByteCharacters", Shown::Chars,
                   QByteArray("OK\r\n\xd6\xd0\xce\xc4\0x\r\n\r\nend\n", 18), QString::fromUtf8("\nOK\n中文 x\n\nend\n")},
        StreamCase{"FourByteCharacterAndLinesInside", Shown::Chars, QByteArray("a\n\x81\x30\x81\x30\nb"),
                   QString::fromUtf8("\na\n\u0080\nb")},
        // Each LF, CR LF and lone CR ends one line; so a CR LF cut between two batches ends one.
        StreamCase{"LineEndsOfEveryKind", Shown::Chars, QByteArray("a\rb\r\nc\nd\r\re\n\rf\r"),
                   QString::fromUtf8("\na\nb\nc\nd\n\ne\n\nf\n")},
        StreamCase{"CrInsideACharacterEndsTheLine", Shown::Chars, QByteArray("\xd6\r\xd6\xd0"),
                   QString::fromUtf8("\n\uFFFD\n中")},
        StreamCase{"LongLinesWrapAtTheWidth", Shown::Chars, QByteArray("abcdefghij\nabcd\nab"),
                   QString::fromUtf8("\nabcd\nefgh\nij\nabcd\nab"), 4},
        StreamCase{"WrapNeverCutsAFourByteCharacter", Shown::Chars, QByteArray("abc\x90\x30\x81\x30" "defg\x90\x30\x81\x30"),
                   QString::fromUtf8("\nabc\n\U00010000de\nfg\U00010000"), 4},
        // Malformed sequences read the same whatever the batches: a lead byte no valid character
        // follows is one U+FFFD, and what follows it is read afresh.
        StreamCase{"LeadAndDigitBeforeANul", Shown::Chars, QByteArray("\x81\x38\0", 3), QString::fromUtf8("\n\uFFFD8 ")},
        StreamCase{"LeadBeforeALineEnd", Shown::Chars, QByteArray("a\xd6\nb\xff"), QString::fromUtf8("\na\uFFFD\nb\uFFFD")},
        StreamCase{"LineEndThenTheStartOfACharacter", Shown::Chars, QByteArray("\n\xa0"), QString::fromUtf8("\n\n")},
        StreamCase{"FourByteCharacterBrokenInTheMiddle", Shown::Chars, QByteArray("\x81\x30\x41\x30z"),
                   QString::fromUtf8("\n\uFFFD0A0z")},
        StreamCase{"HexLinesOfOneAndAHalfLines", Shown::Hex, Counting(24), DumpOf(Counting(24))},
        StreamCase{"HexExactlyTwoLines", Shown::Hex, Counting(32), DumpOf(Counting(32))}),
    [](const testing::TestParamInfo<StreamCase>& info) { return std::string(info.param.name); });

}  // namespace
