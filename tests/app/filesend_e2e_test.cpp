// Sending a file in communication mode through the whole window to the simulated modem, which
// echoes its data: whole and byte-exact, with a pause after each line end, cancelled or cut off
// halfway (nothing more reaches the modem than was handed to the port), and refused files.
#include "app/simwindowfixture.h"
#include "control/filefeeder.h"
#include "support/qtprinters.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>

using namespace quillon;
using namespace std::chrono_literals;

namespace {

// Every byte value but the dash, whose "---" the modem could take for its escape.
QByteArray Binary(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251) % 256);
    bytes.replace('-', '+');
    return bytes;
}

QByteArray Lines(int count, int length)
{
    QByteArray lines;
    for (int i = 0; i < count; ++i)
        lines += QByteArray::number(i).rightJustified(length - 1, 'a') + '\n';
    return lines;
}

class FileSendEndToEnd : public SimWindowTest {
protected:
    void SetUp() override
    {
        SimWindowTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        Control<QRadioButton>(1001)->click();
        Open();
        modem.powerOn();  // silence after power-on: the modem passes data through
        ASSERT_TRUE(modem.waitForMode(sim::ModemMode::Data, 3000ms));
        ASSERT_TRUE(QTest::qWaitFor([&] { return Control<QPushButton>(1540)->isEnabled(); }, 3000));
        modem.clearRecords();
    }
    // Chooses `content` as the file to send and presses Send file.
    void SendFile(const QByteArray& content, int lineDelayMs = 0, const QString& name = "data.bin")
    {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        fileAnswer = file.fileName();
        Control<QSpinBox>(1542)->setValue(lineDelayMs);
        Click(1540);
    }
    FileFeeder& Feeder() { return window->modem().FileSend(); }
    qint64 Tx() { return window->modem().TxCount(); }
    std::string Received() { return modem.receivedBytes(); }
    // The window goes on taking the modem's echo meanwhile.
    bool ModemHas(std::size_t size, int timeoutMs = 10000)
    {
        return QTest::qWaitFor([&] { return modem.receivedBytes().size() >= size; }, timeoutMs);
    }
    bool Ended(int timeoutMs = 20000)
    {
        return QTest::qWaitFor([&] { return !Feeder().Running(); }, timeoutMs);
    }
    // The controls that could send something else in between, and the file row's own.
    void ExpectSending(bool sending)
    {
        for (int id : {1015, 1009, 1022, 1264, 1265, 1540, 1542})
            EXPECT_EQ(window->control(id)->isEnabled(), !sending) << id;
        EXPECT_EQ(Control<QPushButton>(1544)->isEnabled(), sending);
    }

    QTemporaryDir folder;
};

TEST_F(FileSendEndToEnd, FileGoesWholeAndByteExactWithOneConsoleLine)
{
    const QByteArray content = Binary(200 * 1024);
    SendFile(content);
    ASSERT_TRUE(Ended());
    ASSERT_TRUE(ModemHas(content.size()));
    EXPECT_EQ(QByteArray::fromStdString(Received()), content);
    EXPECT_EQ(Tx(), content.size());
    EXPECT_TRUE(QTest::qWaitFor([&] { return Control<QLabel>(1123)->text().startsWith("Tx: 204800, "); }, 1000));
    EXPECT_EQ(Count("file data.bin, 204800 bytes"), 1);
    // No echo of the content, and no line of an end that did not come.
    EXPECT_EQ(Count("Send>"), 0);
    EXPECT_EQ(Count("stopped after"), 0);
    auto* bar = Control<QProgressBar>(1543);
    EXPECT_EQ(bar->value(), bar->maximum());
    ExpectSending(false);
}

TEST_F(FileSendEndToEnd, LineDelayPausesAfterEachLineEnd)
{
    const QByteArray content = Lines(5, 12);
    QElapsedTimer clock;
    clock.start();
    SendFile(content, 100, "lines.txt");
    ExpectSending(true);
    ASSERT_TRUE(ModemHas(content.size()));
    // A pause after each of the first four line ends; the fifth is the file's end.
    EXPECT_GE(clock.elapsed(), 400);
    EXPECT_EQ(QByteArray::fromStdString(Received()), content);
    ASSERT_TRUE(Ended());
    ExpectSending(false);
    EXPECT_EQ(Count("file lines.txt, 60 bytes"), 1);
}

struct HalfwayCase {
    const char* name;
    QByteArray content;
    int lineDelayMs;
    int action;  // the control pressed halfway: Cancel, Open/Close, the Upgrade radio; 0: the modem is unplugged
    const char* line;
};

void PrintTo(const HalfwayCase& c, std::ostream* out)
{
    *out << c.name;
}

class Halfway : public FileSendEndToEnd, public testing::WithParamInterface<HalfwayCase> {};

// Once it ends, nothing more is handed to the port; what was handed reaches the modem in order
// (all of it, unless the port was closed under it).
TEST_P(Halfway, NothingMoreGoesThanWasHanded)
{
    const HalfwayCase& c = GetParam();
    const qint64 size = c.content.size();
    SendFile(c.content, c.lineDelayMs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Tx() >= size / 8; }, 10000));
    ExpectSending(true);
    if (c.action == 0) {
        modem.unplug();
        ASSERT_TRUE(Ended(3000));
    } else {
        qobject_cast<QAbstractButton*>(window->control(c.action))->click();
    }
    const qint64 handed = Tx();
    EXPECT_FALSE(Feeder().Running());
    ASSERT_LT(handed, size);
    EXPECT_EQ(Feeder().SentBytes(), handed);
    const QString line = QString::fromLatin1(c.line).arg(handed).arg(size);
    EXPECT_EQ(Count(line), 1) << line.toStdString() << "\n" << Console().toStdString();
    const bool portStaysOpen = c.action == 1544 || c.action == 1008;
    if (portStaysOpen) {
        EXPECT_TRUE(ModemHas(std::size_t(handed)));
    }
    // Whatever would still come comes by now.
    QTest::qWait(300);
    const QByteArray received = QByteArray::fromStdString(Received());
    if (!portStaysOpen) {
        // Closing drops what the line had not taken yet.
        EXPECT_LE(received.size(), handed);
        EXPECT_TRUE(c.content.startsWith(received));
    } else {
        EXPECT_EQ(received, c.content.left(handed));
    }
    EXPECT_EQ(Tx(), handed);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Halfway,
    testing::Values(
        HalfwayCase{"CancelAtLineRate", Binary(4 << 20), 0, 1544, "file data.bin: cancelled after %1 of %2 bytes"},
        HalfwayCase{"CancelBetweenLines", Lines(200, 20), 10, 1544, "file data.bin: cancelled after %1 of %2 bytes"},
        HalfwayCase{"PortClosed", Lines(200, 20), 10, 1006,
                    "file data.bin: stopped after %1 of %2 bytes, the port was closed"},
        HalfwayCase{"Unplugged", Lines(200, 20), 10, 0,
                    "file data.bin: stopped after %1 of %2 bytes, the port was closed"},
        HalfwayCase{"ModeLeft", Lines(200, 20), 10, 1008,
                    "file data.bin: stopped after %1 of %2 bytes, communication mode ended"}),
    [](const testing::TestParamInfo<HalfwayCase>& info) { return info.param.name; });

TEST_F(FileSendEndToEnd, ControlsAfterCancelSendAgain)
{
    SendFile(Lines(200, 20), 10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Tx() > 0; }, 3000));
    // Enter sends the line only through Send, which waits for the file.
    Control<QLineEdit>(1014)->setText("typed");
    QTest::keyClick(Control<QLineEdit>(1014), Qt::Key_Return);
    QTest::qWait(30);
    Click(1544);
    ExpectSending(false);
    EXPECT_EQ(QByteArray::fromStdString(Received()).count("typed"), 0);
    const qint64 before = Tx();
    Click(1015);
    EXPECT_TRUE(ModemHas(std::size_t(before) + 5));
    EXPECT_TRUE(QByteArray::fromStdString(Received()).endsWith("typed"));
}

TEST_F(FileSendEndToEnd, StartingAFileStopsATimedSend)
{
    Control<QCheckBox>(1009)->click();
    Control<QLineEdit>(1022)->setText("20");
    Control<QLineEdit>(1014)->setText("ping");
    Click(1015);
    ASSERT_TRUE(ModemHas(8));
    SendFile(Lines(50, 20), 10);
    EXPECT_FALSE(window->modem().TimerActive(TIMER_TIMED_SEND));
    EXPECT_EQ(Count("Stop sending"), 1);
    ASSERT_TRUE(Ended());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QByteArray::fromStdString(Received()).endsWith(Lines(50, 20)); }, 3000));
    // The pings came before the file, none in it.
    const QByteArray received = QByteArray::fromStdString(Received());
    EXPECT_EQ(received.count("ping") * 4 + Lines(50, 20).size(), received.size());
}

TEST_F(FileSendEndToEnd, FileThatCannotBeReadIsRefusedWithABox)
{
    fileAnswer = folder.filePath("missing.bin");
    Click(1540);
    fileAnswer = folder.path();
    Click(1540);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(boxes[0].startsWith("The file " + folder.filePath("missing.bin") + " cannot be sent: ")) << boxes[0].toStdString();
    EXPECT_EQ(boxes[1], "The file " + folder.path() + " cannot be sent: it is not a regular file");
    // A cancelled choice does nothing.
    fileAnswer.clear();
    Click(1540);
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_EQ(Tx(), 0);
    EXPECT_TRUE(Received().empty());
    ExpectSending(false);
}

}  // namespace
