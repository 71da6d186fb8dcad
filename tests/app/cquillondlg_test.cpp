// The window around the modem control, under the offscreen platform.
#include "support/ptypair.h"
#include "support/qtprinters.h"
#include "windowfixture.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>

using namespace quillon;
using namespace quillon::test;
using namespace std::chrono_literals;

namespace {

// Drives the window through its numbered controls and checks what a user would see: console text,
// button captions, enabled states, the byte counters and the message boxes the fixture records.
// Two tests put a pseudo-terminal pair behind the port, so the test plays the device: it reads
// what the window sends, writes replies and hangs up. Others use the simulated modem or a bad
// path, or open no port and log straight through the modem control. Results that arrive later are
// awaited with QTest::qWaitFor, which keeps the event loop running.
TEST_F(WindowTest, OpenSendReceiveAndUnplug)
{
    test::PtyPair device;
    EnterCommunicationMode();
    Open(device.slavePath());
    ASSERT_TRUE(window.modem().PortIsOpen());
    EXPECT_TRUE(Console().contains(">>> Open serial port(" + device.slavePath() + ")\n"));
    EXPECT_EQ(Control<QPushButton>(1006)->text(), "Close");

    // The send button may become enabled only after the port is open. click() on a disabled button
    // does nothing, so without this wait the read below could time out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Control<QPushButton>(1015)->isEnabled(); }, 3000));
    Control<QLineEdit>(1014)->setText("AT");
    Control<QCheckBox>(1011)->setChecked(true);
    Control<QPushButton>(1015)->click();
    // With 1011 checked one newline follows the text: two characters plus "\n" make the 3 in the
    // Tx count below.
    EXPECT_EQ(device.read(3, 2000ms), "AT\n");
    device.write("OK\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Console().contains("OK"); }, 3000));
    EXPECT_EQ(Control<QLabel>(1123)->text(), "Tx: 3, Rx: 4");

    device.hangUp();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.modem().PortIsOpen(); }, 3000));
    // Leaves time for a second report of the same hang-up, so that the count of exactly one means
    // something.
    QTest::qWait(100);
    EXPECT_EQ(Console().count("Event exception in the serial port."), 1);
    EXPECT_TRUE(Console().contains(">>> Close serial port(" + device.slavePath() + ")!"));
    ASSERT_LE(boxes.size(), 1u);
    for (const MessageBoxRequest& box : boxes)
        EXPECT_EQ(box.caption, "Application Error");
    EXPECT_EQ(Control<QPushButton>(1006)->text(), "Open");
    EXPECT_FALSE(Control<QPushButton>(1015)->isEnabled());
}

TEST_F(WindowTest, PortThatCannotBeOpenedSaysSo)
{
    Open("/dev/does-not-exist");
    EXPECT_FALSE(window.modem().PortIsOpen());
    EXPECT_TRUE(Console().contains(">>> Open serial port error.(/dev/does-not-exist)!"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.startsWith("Open serial port error!"));
    EXPECT_EQ(Control<QPushButton>(1006)->text(), "Open");
    // The port list stays usable after a failed opening, so another port can be chosen.
    EXPECT_TRUE(Control<QComboBox>(1003)->isEnabled());
}

TEST_F(WindowTest, SimulatedModemEntryOpensAModemThatAnswers)
{
    EnterCommunicationMode();
    auto* ports = Control<QComboBox>(1003);
    // The simulated entry comes last, after however many ports the machine lists, so its index is
    // taken from the count.
    ports->setCurrentIndex(ports->count() - 1);
    ASSERT_EQ(ports->currentText(), "Simulated modem");
    Control<QPushButton>(1006)->click();
    ASSERT_TRUE(window.modem().PortIsOpen());

    // It powers on by itself and, without the probe, comes up in communication mode, where the far
    // end echoes data; until then what we send is not heard, so keep sending.
    Control<QLineEdit>(1014)->setText("hello");
    // Each try sends once and waits up to 200 ms, which gives roughly 25 tries within the 5
    // seconds.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            Control<QPushButton>(1015)->click();
            return QTest::qWaitFor([&] { return Console().contains("hello"); }, 200);
        },
        5000));

    Control<QPushButton>(1006)->click();
    EXPECT_FALSE(window.modem().PortIsOpen());
}

TEST_F(WindowTest, HexSwitchCounterResetAndLogSave)
{
    test::PtyPair device;
    EnterCommunicationMode();
    Open(device.slavePath());
    ASSERT_TRUE(window.modem().PortIsOpen());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.control(1013)->isEnabled(); }, 3000));

    Control<QCheckBox>(1013)->click();
    EXPECT_TRUE(Console().contains("\nHexadecimal Display:---------------------------------\n"));
    device.write("OK\r\n");
    // Each byte shows as two lowercase digits and a space: O is 4f, K is 4b, and the line ending
    // is 0d 0a.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Console().contains("4f 4b 0d 0a "); }, 3000));
    Control<QCheckBox>(1013)->click();
    EXPECT_TRUE(Console().contains("\nCharacter display:---------------------------------\n"));
    // The counter follows bytes, not displayed characters: four bytes came in, though hexadecimal
    // display took twelve characters for them.
    EXPECT_EQ(Control<QLabel>(1123)->text(), "Tx: 0, Rx: 4");

    QTest::mouseDClick(Control<QLabel>(1123), Qt::LeftButton);
    EXPECT_EQ(Control<QLabel>(1123)->text(), "Tx: 0, Rx: 0");

    QTemporaryDir dir;
    SetFileDialogAnswerer([&](FileDialogKind kind, const FileDialogRequest& request) {
        EXPECT_EQ(kind, FileDialogKind::Save);
        EXPECT_EQ(request.defaultSuffix, "log");
        return dir.filePath("session.log");
    });
    Control<QPushButton>(1036)->click();
    QFile log(dir.filePath("session.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The file is opened without text translation, so the carriage returns are really compared.
    EXPECT_EQ(log.readAll(), Console().replace("\n", "\r\n").toUtf8());
}

TEST_F(WindowTest, TimeHeadersOnlyInCommunicationModeWithDisplayTimeChecked)
{
    // The multiline option lets ^ and $ match at line breaks, so a header such as "03-14
    // 09:26:53.120" is found on a line of its own anywhere in the console.
    const QRegularExpression header("^\\d+-\\d+ \\d+:\\d+:\\d+\\.\\d+$", QRegularExpression::MultilineOption);
    auto clearAndLog = [&](const char* text) {
        for (int clear : {1026, 1037}) {
            Control<QPushButton>(clear)->click();
            EXPECT_TRUE(Console().isEmpty());
        }
        QTest::qWait(150);  // a new burst
        window.modem().LogInfo(text);
    };
    // The worker's start line arrives by itself; if it came after a clear, the exact comparisons
    // below would fail.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Console().contains("Start worker..."); }, 3000));
    clearAndLog("config");
    EXPECT_EQ(Console(), "config\n");

    EnterCommunicationMode();
    clearAndLog("communication");
    EXPECT_TRUE(header.match(Console()).hasMatch());
    // Under a header the text starts on a new line, indented by five spaces.
    EXPECT_TRUE(Console().endsWith("\n     communication\n"));

    // The box starts checked, so this click clears it. The mode stays as it was, which shows that
    // the box alone can drop the header.
    Control<QCheckBox>(1263)->click();
    clearAndLog("unchecked");
    EXPECT_EQ(Console(), "unchecked\n");
}

TEST_F(WindowTest, AutoScrollCheckboxStopsFollowingTheEnd)
{
    window.show();
    QCoreApplication::processEvents();
    auto* bar = Control<QPlainTextEdit>(1094)->verticalScrollBar();
    Control<QCheckBox>(1266)->click();
    for (int i = 0; i < 200; ++i)
        window.modem().LogInfo("line");
    QCoreApplication::processEvents();
    // Without a scroll range the value would be 0 whether or not the console followed, so the
    // range is checked first.
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), 0);

    Control<QCheckBox>(1266)->click();
    window.modem().LogInfo("line");
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->value(), bar->maximum());
}

}  // namespace
