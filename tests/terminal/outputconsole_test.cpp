// The console's rules for bursts, indentation, hex lines and the log file, on a fake clock.
#include "core/hexdump.h"
#include "core/windowmessage.h"
#include "terminal/outputconsole.h"
#include "support/filecontents.h"
#include "support/filesizelimit.h"
#include "support/qtprinters.h"

#include <QDir>
#include <QCoreApplication>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

using namespace quillon;
using quillon::test::Contents;
using quillon::test::ModeOf;

namespace {

const QString kStamp = QStringLiteral("3-7 9:05:03.045");
const QString kIndent = QStringLiteral("     ");

QString Dump(const char* bytes)
{
    return HexDumpLine(QByteArray(bytes));
}

ConsoleClock FixedClock(const quint32& tick)
{
    ConsoleClock clock;
    clock.tick = [&tick] { return tick; };
    clock.now = [] { return QDateTime(QDate(2026, 3, 7), QTime(9, 5, 3, 45)); };
    return clock;
}

class OutputConsoleTest : public testing::Test {
protected:
    OutputConsoleTest()
    {
        console = std::make_unique<OutputConsole>(nullptr, FixedClock(tick));
        console->SetTimeDisplayRule([this] { return timeDisplay; });
    }

    void Status(const char* text, int kind = WM_CONSOLE_TEXT) { console->AppendToConsole(kind, QByteArray(text, qstrlen(text) + 1)); }
    void Chars(const QByteArray& bytes) { console->AppendToConsole(WM_CONSOLE_CHARS, bytes); }
    void Hex(const QByteArray& bytes) { console->AppendToConsole(WM_CONSOLE_HEX, bytes); }
    QString Text() const { return console->toPlainText(); }
    QStringList Lines() const { return Text().split(QLatin1Char('\n')); }

    quint32 tick = 1000;
    bool timeDisplay = true;
    std::unique_ptr<OutputConsole> console;
};

TEST_F(OutputConsoleTest, StatusLinesWithinABurstShareOneHeader)
{
    Status("first");
    tick += 50;
    Status("second\r\n", WM_CONSOLE_STATUS);
    tick += 150;
    Status("");
    EXPECT_EQ(Text(), kStamp + "\n" + kIndent + "first\n" + kIndent + "second\n" + kStamp + "\n" + kIndent + "\n");
}

TEST_F(OutputConsoleTest, BurstStartsAfterMoreThanTheGapAlsoAcrossTickWrap)
{
    tick = 0xFFFFFFF0u;
    Status("a");
    tick += 100;  // wraps past zero; exactly the gap is still the same burst
    Status("b");
    tick += 101;
    Status("c");
    EXPECT_EQ(Lines(), QStringList({kStamp, kIndent + "a", kIndent + "b", kStamp, kIndent + "c", ""}));
}

TEST_F(OutputConsoleTest, ReplyInTwoPiecesStaysOnOneLine)
{
    Chars("O");
    tick += 50;
    Chars("K\r\n");
    // An empty console does not end in a line break, so the burst starts with one.
    EXPECT_EQ(Text(), "\n" + kStamp + "\n" + kIndent + "OK\n");
}

TEST_F(OutputConsoleTest, BurstAfterAnUnfinishedLineStartsOnANewLine)
{
    Chars("abc");
    tick += 200;
    Chars("def\r\nghi\r\n");
    tick += 20;
    Chars("jkl");
    EXPECT_EQ(Lines(), QStringList({"", kStamp, kIndent + "abc", kStamp, kIndent + "def", kIndent + "ghi",
                                    kIndent + "jkl"}));
}

TEST_F(OutputConsoleTest, HexLinesContinueWithinABurstAndRestartAfterIt)
{
    Hex("0123456789ABCDEFwxyz");
    EXPECT_EQ(Lines(), QStringList({kStamp, kIndent + Dump("0123456789ABCDEF"), kIndent + Dump("wxyz"), ""}));
    tick += 50;
    Hex("123");  // the 4-byte line becomes a 7-byte line
    EXPECT_EQ(Lines(), QStringList({kStamp, kIndent + Dump("0123456789ABCDEF"), kIndent + Dump("wxyz123"), ""}));
    tick += 200;
    Hex("456");
    EXPECT_EQ(Lines(), QStringList({kStamp, kIndent + Dump("0123456789ABCDEF"), kIndent + Dump("wxyz123"), kStamp,
                                    kIndent + Dump("456"), ""}));
    EXPECT_EQ(Lines()[1].size(), 5 + 76);
}

TEST_F(OutputConsoleTest, EmptyCharsMessageEndsTheHexLine)
{
    Hex("abcd");
    tick += 10;
    Chars("");
    tick += 10;
    Hex("efg");
    EXPECT_EQ(Lines(), QStringList({kStamp, kIndent + Dump("abcd"), kIndent + Dump("efg"), ""}));
}

TEST_F(OutputConsoleTest, WithoutTimeDisplayThereAreNoHeadersOrIndentation)
{
    timeDisplay = false;
    Status("status");
    tick += 500;
    Chars(QByteArray("a\0b\r\nc\r\n", 8));  // NUL shows as a space
    tick += 500;
    Hex("12");
    tick += 10;
    Hex("34");
    EXPECT_EQ(Lines(), QStringList({"status", "a b", "c", Dump("1234"), ""}));
}

// A status or text line never goes on the end of an unfinished line (the loader's "#" marks,
// received text without a line end), with or without time display.
TEST_F(OutputConsoleTest, TextLinesStartALineOfTheirOwn)
{
    const auto raw = [&](const char* bytes) { console->AppendToConsole(WM_CONSOLE_RAW, bytes); };
    timeDisplay = false;
    raw("#");
    raw("#");
    Status("Exit from upgrade mode and close the file");
    raw("#");
    Status("\nUpgrade success");  // brings its own line break: no empty line
    Status("alert", WM_CONSOLE_STATUS);
    EXPECT_EQ(Text(), "##\nExit from upgrade mode and close the file\n#\nUpgrade success\nalert\n");

    console->Clear();
    Status("first");  // nothing shown yet: no line break before it
    tick += 500;
    Chars("no line end");
    tick += 10;
    Status("port closed", WM_CONSOLE_STATUS);
    EXPECT_EQ(Lines(), QStringList({"first", "no line end", "port closed", ""}));

    console->Clear();
    timeDisplay = true;
    tick += 500;
    Chars("abc");
    tick += 10;
    Status("within the burst");
    tick += 500;
    Chars("def");
    tick += 500;
    Status("a burst of its own", WM_CONSOLE_STATUS);
    tick += 500;
    Chars("ghi");
    tick += 500;
    Status("\nits own line break first");  // it ends "ghi"; the header goes on a line of its own
    EXPECT_EQ(Lines(), QStringList({"", kStamp, kIndent + "abc", kIndent + "within the burst", kStamp, kIndent + "def",
                                    kStamp, kIndent + "a burst of its own", kStamp, kIndent + "ghi", kStamp,
                                    kIndent + "its own line break first", ""}));
}

TEST_F(OutputConsoleTest, CharacterSplitBetweenBatchesShowsWhole)
{
    timeDisplay = false;
    const QByteArray middle = QByteArray::fromHex("d6d0");  // GB18030 for U+4E2D
    Chars("x" + middle.left(1));
    Chars(middle.mid(1) + "y");
    EXPECT_EQ(Text(), "\nx\u4e2dy");
}

TEST_F(OutputConsoleTest, StatusLinesAreRedAndTextLinesAreNot)
{
    Status("alert", WM_CONSOLE_STATUS);
    Status("info");
    auto colourOf = [&](int blockNumber) {
        const QTextBlock block = console->document()->findBlockByNumber(blockNumber);
        return block.begin().fragment().charFormat().foreground().color();
    };
    EXPECT_EQ(colourOf(1), QColor(242, 23, 23));
    EXPECT_NE(colourOf(2), QColor(242, 23, 23));
}

TEST_F(OutputConsoleTest, HexLineContinuesAfterClearAndAtTheLineCap)
{
    Hex("ab");
    console->Clear();
    tick += 10;
    Hex("cd");  // the unfinished line went with the clear: a fresh line, nothing else deleted
    EXPECT_EQ(Lines(), QStringList({kIndent + Dump("cd"), ""}));

    console->SetLineCap(5);
    for (int i = 0; i < 10; ++i) {
        tick += 200;
        Status("line");
    }
    tick += 200;
    Hex("0123456789ABCDEFgh");
    tick += 10;
    Hex("ij");
    // The oldest lines go in steps: never fewer than the cap are kept, never twice as many.
    EXPECT_GE(console->document()->blockCount(), 5);
    EXPECT_LT(console->document()->blockCount(), 10);
    EXPECT_EQ(Lines().mid(Lines().size() - 4), QStringList({kStamp, kIndent + Dump("0123456789ABCDEF"), kIndent + Dump("ghij"), ""}));
}

TEST_F(OutputConsoleTest, AutoScrollFollowsTheEndOnlyWhenOn)
{
    console->resize(400, 200);
    console->show();
    auto* bar = console->verticalScrollBar();
    for (int i = 0; i < 100; ++i)
        Status("line");
    QCoreApplication::processEvents();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());

    console->SetAutoScroll(false);
    bar->setValue(10);
    for (int i = 0; i < 100; ++i)
        Status("more");
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->value(), 10);
}

TEST_F(OutputConsoleTest, LogFileHoldsTheTextWithCrLf)
{
    QTemporaryDir dir;
    timeDisplay = false;
    const QString path = dir.filePath("console.log");
    ASSERT_TRUE(console->SaveLog(path, nullptr));
    QFile empty(path);
    ASSERT_TRUE(empty.open(QIODevice::ReadOnly));
    EXPECT_EQ(empty.readAll(), QByteArray());
    empty.close();

    Status("串口未打开");
    Chars("OK\r\n");
    ASSERT_TRUE(console->SaveLog(path, nullptr));
    QFile log(path);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll(), QByteArray("串口未打开\r\nOK\r\n"));
}

// Bytes of a busy line: every value, and a line break now and then.
QByteArray Stream(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = i % 61 == 60 ? '\n' : char(i * 7 % 251);
    return bytes;
}

// A busy line's batches wait to be shown together; whatever comes next goes in behind them, and
// the text is the one small batches of the same bytes give.
TEST_F(OutputConsoleTest, BusyBatchesShowTheTextOfSmallOnesInTheirPlace)
{
    for (const int kind : {WM_CONSOLE_CHARS, WM_CONSOLE_HEX}) {
        SCOPED_TRACE(kind);
        OutputConsole small(nullptr, FixedClock(tick));
        small.SetTimeDisplayRule([] { return true; });
        console->Clear();
        const QByteArray bytes = Stream(3 * OutputConsole::kBusyBatch + 5);
        const auto feed = [&](OutputConsole& to, qsizetype batch) {
            for (qsizetype at = 0; at < bytes.size(); at += batch) {
                tick += 10;
                to.AppendToConsole(kind, bytes.mid(at, batch));
            }
            tick += 10;
            to.AppendToConsole(WM_CONSOLE_STATUS, QByteArray("stop", 5));
        };
        feed(small, 1000);
        feed(*console, OutputConsole::kBusyBatch + 1);
        EXPECT_EQ(Text(), small.toPlainText());
        EXPECT_TRUE(Text().endsWith(kIndent + "stop\n"));
    }
}

TEST_F(OutputConsoleTest, BusyBatchShowsOnceTheLineIsQuietAndGoesToTheLogAtOnce)
{
    timeDisplay = false;
    // Lines shorter than the wrap width, so that the next batch's first line shows whole.
    QByteArray bytes("first line\r\n");
    while (bytes.size() < OutputConsole::kBusyBatch)
        bytes += QByteArray(98, '.') + "\r\n";
    bytes += "end";
    Chars(bytes);
    QTemporaryDir dir;
    ASSERT_TRUE(console->SaveLog(dir.filePath("console.log"), nullptr));
    QFile log(dir.filePath("console.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll(), "\r\n" + bytes);

    Chars(bytes);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Text().count("first line") == 2; }, 5000));
}

TEST_F(OutputConsoleTest, ClearDropsTextNotShownYet)
{
    Hex(Stream(OutputConsole::kBusyBatch));
    console->Clear();
    QTest::qWait(3 * int(OutputConsole::kHoldTime.count()));
    EXPECT_EQ(Text(), "");
    tick += 10;
    Hex("ab");
    EXPECT_EQ(Lines(), QStringList({kIndent + Dump("ab"), ""}));
}

// A device that ends its lines with CR alone, or never ends one, still gives lines of bounded
// length, and the line cap drops them as it drops lines of CR LF text.
TEST_F(OutputConsoleTest, LinesWithoutALineFeedStayShortAndTheCapDropsThem)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        int lines;          // shown lines of received text
        qsizetype longest;  // received characters on the longest of them
    } const cases[] = {
        {"CR only", QByteArray("0123456789\r").repeated(60), 60, 10},
        {"CR LF", QByteArray("0123456789\r\n").repeated(60), 60, 10},
        {"no line end", QByteArray(3 * ConsoleText::kWrapWidth + 100, 'x'), 4, ConsoleText::kWrapWidth},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        console->Clear();
        console->SetLineCap(OutputConsole::kMaxLines);
        tick += 200;
        for (qsizetype at = 0; at < c.bytes.size(); at += 7) {
            tick += 10;
            Chars(c.bytes.mid(at, 7));  // splits CR LF pairs too
        }
        // A line break, the time header, the lines, and the empty line after a final line end.
        const QStringList lines = Lines();
        EXPECT_EQ(lines.size(), 2 + c.lines + (c.bytes.endsWith('\r') || c.bytes.endsWith('\n')));
        qsizetype longest = 0;
        for (const QString& line : lines)
            longest = std::max(longest, line.size());
        EXPECT_EQ(longest, kIndent.size() + c.longest);
        EXPECT_EQ(QString(Text()).remove(kStamp).remove(kIndent).remove(QLatin1Char('\n')),
                  QString::fromLatin1(QByteArray(c.bytes).replace('\r', "").replace('\n', "")));

        console->SetLineCap(5);
        tick += 200;
        Chars(c.bytes);
        EXPECT_GE(console->document()->blockCount(), 5);
        EXPECT_LT(console->document()->blockCount(), 10);
    }
}

// Long lines fill the document long before the line cap: whole lines go from the top once the
// text passes its character cap, and the newest line is always kept.
TEST_F(OutputConsoleTest, TheCharacterCapDropsWholeOldLines)
{
    timeDisplay = false;
    console->SetCharacterCap(3000);
    for (int i = 0; i < 20; ++i)
        Chars(QByteArray::number(i).rightJustified(4, '0') + QByteArray(495, 'x') + "\n");
    const QStringList lines = Lines();
    EXPECT_EQ(lines.last(), "");
    EXPECT_EQ(lines[lines.size() - 2].left(4), "0019");
    for (const QString& line : lines.mid(0, lines.size() - 1))
        EXPECT_EQ(line.size(), 499) << "a line cut at the top";
    EXPECT_LE(console->document()->characterCount(), 3000 + 300 + 500);
    EXPECT_GE(console->document()->characterCount(), 3000 - 500);
}

TEST_F(OutputConsoleTest, FailedSaveSaysWhy)
{
    QTemporaryDir dir;
    Status("text");
    QString error;
    EXPECT_FALSE(console->SaveLog(dir.filePath("missing/console.log"), &error));
    EXPECT_FALSE(error.isEmpty());
}

// The console holds the settings listing with its passwords.
TEST_F(OutputConsoleTest, LogIsOwnerOnlyWhateverTheUmask)
{
    QTemporaryDir dir;
    Status("Password: secret");
    const mode_t saved = ::umask(0);
    const QString fresh = dir.filePath("fresh.log");
    const bool freshSaved = console->SaveLog(fresh, nullptr);
    const QString old = dir.filePath("old.log");
    QFile oldFile(old);
    ASSERT_TRUE(oldFile.open(QIODevice::WriteOnly));
    oldFile.close();
    ASSERT_EQ(::chmod(QFile::encodeName(old).constData(), 0644), 0);
    const bool oldSaved = console->SaveLog(old, nullptr);
    ::umask(saved);
    ASSERT_TRUE(freshSaved);
    ASSERT_TRUE(oldSaved);
    EXPECT_EQ(ModeOf(fresh), 0600u);
    EXPECT_EQ(ModeOf(old), 0600u);
    EXPECT_TRUE(Contents(old).contains("secret"));
}

// A file size limit cuts the write half way, as a full disk does: the save fails and the file
// that was there stays whole.
TEST_F(OutputConsoleTest, CutLogIsAFailureAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("console.log");
    QFile oldFile(path);
    ASSERT_TRUE(oldFile.open(QIODevice::WriteOnly));
    oldFile.write("old log");
    oldFile.close();
    timeDisplay = false;
    for (int i = 0; i < 200; ++i)
        Status("a line of the console that is longer than the limit");

    QString error;
    bool written = true;
    {
        const FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.applied);
        written = console->SaveLog(path, &error);
    }
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Contents(path), "old log");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// What the console shows, as its file holds it.
QByteArray AsFile(const QString& text)
{
    return QString(text).replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toUtf8();
}

struct Step {
    int kind;
    QByteArray bytes;
    quint32 after = 10;  // ms since the step before
};

// Hex lines written again longer, bursts, busy batches held back, status lines between, a
// character split between batches: whatever the console does with its last line, the running log
// holds exactly its text, the line left open at the end included.
TEST_F(OutputConsoleTest, RunningLogHoldsExactlyWhatTheConsoleShows)
{
    const QByteArray busy = Stream(OutputConsole::kBusyBatch + 7);
    const struct Case {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"hex lines that go on",
         {{WM_CONSOLE_HEX, "0123456789abcdefwxyz"}, {WM_CONSOLE_HEX, "123"}, {WM_CONSOLE_HEX, "45", 200},
          {WM_CONSOLE_HEX, "6789"}, {WM_CONSOLE_STATUS, QByteArray("alert", 6)}, {WM_CONSOLE_HEX, "next"},
          {WM_CONSOLE_CHARS, ""}, {WM_CONSOLE_HEX, "line"}, {WM_CONSOLE_HEX, "goes on"}}},
        {"busy hex held back",
         {{WM_CONSOLE_HEX, "abc"}, {WM_CONSOLE_HEX, busy}, {WM_CONSOLE_HEX, busy}, {WM_CONSOLE_HEX, "de"},
          {WM_CONSOLE_HEX, busy}}},
        {"characters",
         {{WM_CONSOLE_CHARS, "O"}, {WM_CONSOLE_CHARS, "K\r"}, {WM_CONSOLE_CHARS, "\nline\xd6"},
          {WM_CONSOLE_CHARS, "\xd0 end", 300}, {WM_CONSOLE_TEXT, QByteArray("info", 5)}, {WM_CONSOLE_CHARS, busy},
          {WM_CONSOLE_CHARS, busy}}},
    };
    for (const bool stamps : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (stamps ? " with time stamps" : ""));
            timeDisplay = stamps;
            console = std::make_unique<OutputConsole>(nullptr, FixedClock(tick));
            console->SetTimeDisplayRule([this] { return timeDisplay; });
            Status("before the log");
            QTemporaryDir dir;
            const QString path = dir.filePath("console.log");
            ASSERT_TRUE(console->StartLog(path, nullptr));
            const QString before = Text();
            for (const Step& step : c.steps) {
                tick += step.after;
                console->AppendToConsole(step.kind, step.bytes);
            }
            QString error;
            ASSERT_TRUE(console->StopLog(&error)) << error.toStdString();
            ASSERT_TRUE(Text().startsWith(before));
            EXPECT_EQ(Contents(path), AsFile(Text().mid(before.size())));
            EXPECT_EQ(ModeOf(path), 0600u);
        }
    }
}

// The console drops its oldest lines; its log keeps them, as a console that keeps every line
// shows them.
TEST_F(OutputConsoleTest, LogKeepsWhatTheLineCapDropsFromTheConsole)
{
    OutputConsole whole(nullptr, FixedClock(tick));
    whole.SetTimeDisplayRule([] { return true; });
    console->SetLineCap(50);
    QTemporaryDir dir;
    const QString path = dir.filePath("console.log");
    ASSERT_TRUE(console->StartLog(path, nullptr));
    for (int i = 0; i < 40; ++i) {
        tick += i % 10 == 0 ? 150 : 10;
        const QByteArray batch = Stream(i % 3 == 0 ? OutputConsole::kBusyBatch : 100);
        console->AppendToConsole(WM_CONSOLE_HEX, batch);
        whole.AppendToConsole(WM_CONSOLE_HEX, batch);
    }
    ASSERT_TRUE(console->StopLog(nullptr));
    ASSERT_TRUE(whole.SaveLog(dir.filePath("whole.log"), nullptr));
    EXPECT_LE(console->document()->blockCount(), 2 * 50);
    EXPECT_GT(whole.document()->blockCount(), 1000);
    EXPECT_EQ(Contents(path), Contents(dir.filePath("whole.log")));
}

// Clear takes what came in but was not shown yet; the log has it, and goes on after the clear.
TEST_F(OutputConsoleTest, LogHasTheTextClearTookBeforeTheConsoleShowedIt)
{
    timeDisplay = false;
    QTemporaryDir dir;
    const QString path = dir.filePath("console.log");
    ASSERT_TRUE(console->StartLog(path, nullptr));
    Chars(Stream(OutputConsole::kBusyBatch));
    ASSERT_EQ(Text(), "");  // held back
    console->Clear();
    tick += 10;
    Chars("after\r\n");
    ASSERT_TRUE(console->StopLog(nullptr));
    OutputConsole shown(nullptr, FixedClock(tick));
    shown.AppendToConsole(WM_CONSOLE_CHARS, Stream(OutputConsole::kBusyBatch));
    ASSERT_TRUE(shown.SaveLog(dir.filePath("shown.log"), nullptr));
    EXPECT_EQ(Contents(path), Contents(dir.filePath("shown.log")) + AsFile(Text()));
    EXPECT_TRUE(Text().endsWith("after\n"));
}

}  // namespace
