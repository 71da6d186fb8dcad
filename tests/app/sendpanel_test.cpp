// The send line of communication mode against a pseudo-terminal: text and hex, the line end,
// the echo, timed send, the hex switch, and Up and Down through the sends of the run.
#include "core/hexdump.h"
#include "support/ptypair.h"
#include "support/qtprinters.h"
#include "windowfixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace quillon;
using namespace quillon::test;
using namespace std::chrono_literals;

namespace {

class SendPanelTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        EnterCommunicationMode();
        Open(device.slavePath());
        ASSERT_TRUE(QTest::qWaitFor([&] { return Control<QPushButton>(1015)->isEnabled(); }, 3000));
        // Time stamps would split the echo over lines of their own.
        Control<QCheckBox>(1263)->setChecked(false);
    }
    void Send(const QString& text)
    {
        Control<QLineEdit>(1014)->setText(text);
        Control<QPushButton>(1015)->click();
    }
    QString TxRx() { return Control<QLabel>(1123)->text(); }
    // Reads while the window's timers run.
    QByteArray ReadWhileRunning(int count)
    {
        QByteArray got;
        static_cast<void>(QTest::qWaitFor(
            [&] {
                got += device.read(count - int(got.size()), 1ms);
                return got.size() >= count;
            },
            3000));
        return got;
    }

    test::PtyPair device;
};

struct SendCase {
    const char* name;
    QString text;
    bool hex;
    bool lineEnd;
    QByteArray wire;
};

void PrintTo(const SendCase& c, std::ostream* out)
{
    *out << c.name;
}

class SendCases : public SendPanelTest, public testing::WithParamInterface<SendCase> {};

TEST_P(SendCases, SendsTheBytesOnceAndEchoesThem)
{
    const SendCase& c = GetParam();
    Control<QCheckBox>(1012)->setChecked(c.hex);
    Control<QCheckBox>(1011)->setChecked(c.lineEnd);
    Send(c.text);
    EXPECT_EQ(device.read(int(c.wire.size()), 2000ms), c.wire);
    EXPECT_EQ(TxRx(), QStringLiteral("Tx: %1, Rx: 0").arg(c.wire.size()));
    EXPECT_TRUE(Console().contains("Send>\n" + HexDumpLine(c.wire.first(std::min<qsizetype>(c.wire.size(), 16))) + "\n"))
        << Console().toStdString();
    EXPECT_TRUE(device.readAvailable(30ms).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, SendCases,
    testing::Values(SendCase{"Text", "AT+VER", false, false, "AT+VER"},
                    SendCase{"TextWithLineEndAddsLf", "AT", false, true, "AT\n"},
                    SendCase{"TextInGb18030", "中文", false, false, "\xd6\xd0\xce\xc4"},
                    SendCase{"Hex", "41 54 0d 0a", true, false, "AT\r\n"},
                    SendCase{"HexWithLineEnd", "41 54", true, true, "AT\n"},
                    SendCase{"LongTextCut", QString(2000, 'a'), false, false, QByteArray(1024, 'a')},
                    SendCase{"LongTextCutThenLineEnd", QString(2000, 'a'), false, true, QByteArray(1024, 'a') + '\n'},
                    // 1 + 2 x 511 bytes: the 512th character would not fit whole.
                    SendCase{"LongTextCutBetweenCharacters", "a" + QString(600, QChar(0x8BBE)), false, false,
                             "a" + QByteArray("\xc9\xe8").repeated(511)}),
    [](const testing::TestParamInfo<SendCase>& info) { return info.param.name; });

TEST_F(SendPanelTest, NothingToSendSendsNothing)
{
    Control<QCheckBox>(1012)->setChecked(true);
    // Not even the line end goes out for them.
    for (bool lineEnd : {false, true}) {
        Control<QCheckBox>(1011)->setChecked(lineEnd);
        for (const char* text : {"", "   ", "4"})
            Send(text);
    }
    Send("zz");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Data is not hexadecimal.");
    EXPECT_TRUE(device.readAvailable(50ms).isEmpty());
    EXPECT_FALSE(Console().contains("Send>"));
    EXPECT_EQ(TxRx(), "Tx: 0, Rx: 0");
}

TEST_F(SendPanelTest, TimedSendRepeatsUntilSwitchedOff)
{
    auto* timed = Control<QCheckBox>(1009);
    auto* period = Control<QLineEdit>(1022);
    timed->click();
    EXPECT_EQ(period->text(), "1000");
    period->setText("20");
    Send("ping");
    EXPECT_EQ(ReadWhileRunning(12), "pingpingping");
    EXPECT_EQ(Console().count("Start a timer, Cycle20ms>"), 1);

    timed->click();
    EXPECT_TRUE(Console().contains("Stop sending"));
    EXPECT_FALSE(window.modem().TimerActive(TIMER_TIMED_SEND));
    QTest::qWait(50);
    device.readAvailable(20ms);
    // Checking it again starts nothing until the next Send.
    timed->click();
    QTest::qWait(60);
    EXPECT_TRUE(device.readAvailable(20ms).isEmpty());
    // A period without digits still leaves the line time between sends.
    period->setText("x");
    Send("p");
    EXPECT_EQ(ReadWhileRunning(3), "ppp");
    EXPECT_TRUE(window.modem().TimerActive(TIMER_TIMED_SEND));
    // Leaving the mode stops it.
    Control<QRadioButton>(1029)->click();
    EXPECT_FALSE(window.modem().TimerActive(TIMER_TIMED_SEND));
}

// The echo's hex lines and those of the same bytes received stand in the same columns, with and
// without time stamps, for the short caption and the timed send's long one.
TEST_F(SendPanelTest, EchoHexLinesLineUpWithReceivedOnes)
{
    const QByteArray bytes = "0123456789abcdefXYZ";
    Control<QCheckBox>(1013)->click();
    ASSERT_TRUE(Control<QCheckBox>(1013)->isChecked());
    for (const bool timed : {false, true}) {
        for (const bool stamps : {false, true}) {
            Control<QCheckBox>(1263)->setChecked(stamps);
            Control<QPushButton>(1037)->click();
            if (timed)
                Control<QCheckBox>(1009)->click();
            device.write(bytes);
            ASSERT_TRUE(QTest::qWaitFor([&] { return Console().contains(HexDumpLine("XYZ")); }, 3000));
            QTest::qWait(150);  // the echo starts a burst of its own
            Send(QString::fromLatin1(bytes));
            ASSERT_TRUE(QTest::qWaitFor([&] { return Console().count(HexDumpLine("XYZ")) == 2; }, 3000));
            const QString indentation = stamps ? QStringLiteral("     ") : QString();
            const QStringList lines = Console().split(QLatin1Char('\n'));
            for (const QByteArray& line : {bytes.first(16), bytes.sliced(16)})
                EXPECT_EQ(lines.count(indentation + HexDumpLine(line)), 2)
                    << "timed " << timed << ", stamps " << stamps << ":\n" << Console().toStdString();
            if (timed)
                Control<QCheckBox>(1009)->click();
        }
    }
}

TEST_F(SendPanelTest, HexSwitchConvertsTheFieldBothWays)
{
    auto* field = Control<QLineEdit>(1014);
    auto* hex = Control<QCheckBox>(1012);
    field->setText("AT");
    hex->click();
    EXPECT_EQ(field->text(), "41 54 ");
    hex->click();
    EXPECT_EQ(field->text(), "AT");
    // Text typed while hex was on that is not hex stays as it is.
    hex->click();
    field->setText("hello");
    hex->click();
    EXPECT_EQ(field->text(), "hello");
    // A NUL ends the text.
    hex->click();
    field->setText("41 00 42");
    hex->click();
    EXPECT_EQ(field->text(), "A");
}

// Up and Down give back each send as it was sent, in text or hex, and past the newest what was
// being typed; a recalled send goes out as it did the first time.
TEST_F(SendPanelTest, UpAndDownRecallTheSendsAsTheyWereSent)
{
    auto* field = Control<QLineEdit>(1014);
    auto* hex = Control<QCheckBox>(1012);
    Send("AT+VER");
    hex->click();
    Send("41 54 0d ");
    device.read(9, 2000ms);
    hex->click();
    field->setText("half");
    field->setFocus();
    const auto press = [&](Qt::Key key) {
        QTest::keyClick(field, key);
        return std::pair{field->text(), hex->isChecked()};
    };
    EXPECT_EQ(press(Qt::Key_Up), std::pair(QString("41 54 0d "), true));
    EXPECT_EQ(press(Qt::Key_Up), std::pair(QString("AT+VER"), false));
    EXPECT_EQ(press(Qt::Key_Up), std::pair(QString("AT+VER"), false));
    EXPECT_EQ(press(Qt::Key_Down), std::pair(QString("41 54 0d "), true));
    EXPECT_EQ(press(Qt::Key_Down), std::pair(QString("half"), false));
    EXPECT_EQ(press(Qt::Key_Down), std::pair(QString("half"), false));

    press(Qt::Key_Up);
    Control<QPushButton>(1015)->click();
    EXPECT_EQ(device.read(3, 2000ms), "AT\r");
    // Sent again, it is the newest once, not twice.
    EXPECT_EQ(press(Qt::Key_Up), std::pair(QString("41 54 0d "), true));
    EXPECT_EQ(press(Qt::Key_Up), std::pair(QString("AT+VER"), false));
}

}  // namespace
