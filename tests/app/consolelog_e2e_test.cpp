// "Log to file" through the whole window on a pseudo-terminal: a long stream arrives whole in the
// log, an unplug leaves a log equal to the console's text, a full disk stops it with one red
// line, and the file choice refuses what cannot be a log.
#include "support/filecontents.h"
#include "support/filesizelimit.h"
#include "support/ptypair.h"
#include "support/qtprinters.h"
#include "terminal/outputconsole.h"
#include "windowfixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include <sys/stat.h>

#include <functional>
#include <thread>

using namespace quillon;
using namespace quillon::test;

namespace {

constexpr int kLine = 64;  // bytes of one received line, CR LF included

// Numbered lines of printable characters: a lost, doubled or misplaced byte shows.
QByteArray Lines(qint64 bytes)
{
    QByteArray stream;
    stream.reserve(bytes);
    for (qint64 line = 0; stream.size() < bytes; ++line) {
        QByteArray text = QByteArray::number(line).rightJustified(10, '0');
        while (text.size() < kLine - 2)
            text += char('!' + (line + text.size()) % 94);
        stream += text + "\r\n";
    }
    return stream;
}

QString FromFile(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

class ConsoleLogEndToEnd : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        SetFileDialogAnswerer([this](FileDialogKind kind, const FileDialogRequest& request) {
            EXPECT_EQ(kind, FileDialogKind::Save);
            dialogs.push_back(request);
            return answer;
        });
        path = folder.filePath("line.log");
        answer = path;
    }

    void OpenTerminal()
    {
        EnterCommunicationMode();
        Open(device.slavePath());
        ASSERT_TRUE(QTest::qWaitFor([&] { return Toggle()->isEnabled(); }, 3000));
    }
    QCheckBox* Toggle() { return Control<QCheckBox>(1520); }
    QString Size() { return Control<QLabel>(1521)->text(); }
    // Writes from a thread of its own while the window takes the bytes.
    void Feed(const QByteArray& bytes, bool thenUnplug = false)
    {
        feeder = std::thread([this, bytes, thenUnplug] {
            device.write(bytes);
            if (thenUnplug)
                device.hangUp();
        });
    }
    void TearDown() override
    {
        if (feeder.joinable())
            feeder.join();
    }
    // In an event loop of its own: QTest's waiting sleeps between its rounds of events, which
    // would hold a fast line back.
    static bool WaitUntil(const std::function<bool()>& done, int ms)
    {
        QEventLoop loop;
        QTimer check;
        QObject::connect(&check, &QTimer::timeout, &loop, [&] {
            if (done())
                loop.quit();
        });
        check.start(20);
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
        return done();
    }
    void WaitForReceived(qint64 bytes)
    {
        ASSERT_TRUE(WaitUntil([&] { return window.modem().RxCount() >= bytes; }, 120000));
        QTest::qWait(4 * int(OutputConsole::kHoldTime.count()));
    }

    PtyPair device;
    std::thread feeder;
    QTemporaryDir folder;
    QString path;
    QString answer;
    std::vector<FileDialogRequest> dialogs;
};

// 64 MiB at the window's full pace: the console keeps only its newest lines, the log holds them
// all. Without time stamps the log's lines are the line's own bytes.
TEST_F(ConsoleLogEndToEnd, LongStreamArrivesWholeAndEndsAsTheConsoleEnds)
{
    OpenTerminal();
    Control<QCheckBox>(1263)->setChecked(false);
    Toggle()->click();
    ASSERT_TRUE(Toggle()->isChecked());
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^quillon-\\d{8}-\\d{6}\\.log$")).match(dialogs[0].defaultName).hasMatch())
        << dialogs[0].defaultName.toStdString();
    EXPECT_EQ(ModeOf(path), 0600u);

    const QByteArray stream = Lines(64 << 20);
    Feed(stream);
    WaitForReceived(stream.size());
    // The size beside the switch follows the file while the log runs.
    EXPECT_TRUE(WaitUntil([&] { return Size() == QLocale().formattedDataSize(QFileInfo(path).size(), 1); }, 2000))
        << Size().toStdString();
    Toggle()->click();
    EXPECT_FALSE(Toggle()->isChecked());

    const QByteArray log = Contents(path);
    const QByteArray first = "Logging to " + path.toUtf8() + "\r\n";
    const QByteArray last = "Log to " + path.toUtf8() + " stopped.\r\n";
    ASSERT_TRUE(log.startsWith(first));
    ASSERT_TRUE(log.endsWith(last));
    // A pause of the line inside a line starts the next batch on a line of its own.
    QByteArray received = log.mid(first.size(), log.size() - first.size() - last.size());
    QByteArray sent = stream;
    EXPECT_EQ(received.replace("\r\n", ""), sent.replace("\r\n", ""));

    EXPECT_TRUE(FromFile(log).endsWith(Console()));
    EXPECT_LT(Console().size(), stream.size() / 2);  // the console dropped its oldest lines
    EXPECT_EQ(Size(), QLocale().formattedDataSize(log.size(), 1));
    EXPECT_EQ(ModeOf(path), 0600u);
}

// The device goes away mid-stream while the console still holds text back: the log ends with the
// console's lines of the unplug and equals the console's text from its first line on.
TEST_F(ConsoleLogEndToEnd, UnplugMidStreamLeavesTheLogEqualToTheConsole)
{
    OpenTerminal();
    Control<QCheckBox>(1013)->click();
    Toggle()->click();
    ASSERT_TRUE(Toggle()->isChecked());
    Feed(Lines(1 << 20) + "unfinished", true);
    ASSERT_TRUE(WaitUntil([&] { return !window.modem().PortIsOpen(); }, 60000));
    QTest::qWait(100);

    const QString log = FromFile(Contents(path));
    // With time stamps on, the log's first line is the time header of the line that opens it.
    EXPECT_TRUE(log.section(QLatin1Char('\n'), 0, 2).contains("Logging to " + path + "\n")) << log.left(200).toStdString();
    EXPECT_TRUE(log.endsWith(">>> Close serial port(" + device.slavePath() + ")!\n     Log to " + path
                             + " ended: the serial port closed.\n"))
        << log.right(300).toStdString();
    EXPECT_TRUE(log.contains("Event exception in the serial port."));
    EXPECT_TRUE(Console().contains(log));
    EXPECT_EQ(Console().count(" ended: the serial port closed."), 1);
    EXPECT_GT(log.count('\n'), (1 << 19) / 16);
    EXPECT_FALSE(Toggle()->isChecked());
    EXPECT_FALSE(Toggle()->isEnabled());
}

// The disk fills: one red line names the file and the reason, the switch goes off, and the file
// keeps what was written up to the full disk.
TEST_F(ConsoleLogEndToEnd, FullDiskStopsTheLogWithOneRedLineAndKeepsWhatWasWritten)
{
    OpenTerminal();
    Toggle()->click();
    ASSERT_TRUE(Toggle()->isChecked());
    const QByteArray stream = Lines(1 << 20);
    {
        const FileSizeLimit limit(64 << 10);
        ASSERT_TRUE(limit.applied);
        Feed(stream);
        WaitForReceived(stream.size());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Toggle()->isChecked(); }, 5000));
    }
    const QString prefix = "Log to " + path + " stopped: ";
    ASSERT_EQ(Console().count(prefix), 1);
    EXPECT_EQ(Console().count("Log to " + path), 1);  // no second line at the stop
    const QByteArray kept = Contents(path);
    EXPECT_EQ(kept.size(), 64 << 10);
    EXPECT_TRUE(kept.left(200).contains("Logging to " + path.toUtf8() + "\r\n"));
    const QTextBlock line = Control<QPlainTextEdit>(1094)->document()->find(prefix).block();
    EXPECT_TRUE(line.text().contains("File too large. The file keeps the " + QLocale().formattedDataSize(64 << 10, 1)))
        << line.text().toStdString();
    EXPECT_EQ(line.begin().fragment().charFormat().foreground().color(), OutputConsole::kAlertColour);
    EXPECT_TRUE(Toggle()->isEnabled());  // the port is still open: a new log may start
}

// Cancelled, a folder, a place that cannot be written: no log, the switch stays off, and each
// refusal says what to do.
TEST_F(ConsoleLogEndToEnd, FileChoiceRefusesWhatCannotBeALog)
{
    EXPECT_FALSE(Toggle()->isEnabled());  // no port yet
    OpenTerminal();
    const struct {
        const char* name;
        QString path;
        QString box;
    } cases[] = {
        {"cancelled", QString(), QString()},
        {"folder", folder.path(), folder.path() + " is a folder: choose a file name for the log."},
        {"missing folder", folder.filePath("missing/line.log"),
         "The log cannot be written to " + folder.filePath("missing/line.log") + ": "},
    };
    const QString before = Console();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        answer = c.path;
        Toggle()->click();
        EXPECT_FALSE(Toggle()->isChecked());
        if (c.box.isEmpty()) {
            EXPECT_TRUE(boxes.empty());
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_TRUE(boxes[0].text.startsWith(c.box)) << boxes[0].text.toStdString();
            EXPECT_TRUE(boxes[0].text.endsWith("Choose another place.") || c.path == folder.path());
        }
    }
    EXPECT_EQ(Console(), before);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
}

// Leaving communication mode ends the log with its line; the switch goes with the mode.
TEST_F(ConsoleLogEndToEnd, LeavingTheModeStopsTheLog)
{
    OpenTerminal();
    Toggle()->click();
    device.write("OK\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Console().contains("OK"); }, 3000));
    Control<QRadioButton>(1029)->click();
    EXPECT_FALSE(Toggle()->isVisible());
    EXPECT_FALSE(Toggle()->isChecked());
    const QString log = FromFile(Contents(path));
    EXPECT_TRUE(log.contains("OK\n"));
    EXPECT_TRUE(log.endsWith("Log to " + path + " stopped.\n")) << log.toStdString();
}

}  // namespace
