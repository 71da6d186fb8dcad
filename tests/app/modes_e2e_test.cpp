// The whole window against the project's simulated modem on a pseudo-terminal: opening, the
// power-on handshake, the listing, the modes, manual entry, restart, unplug and languages.
#include "app/cquillondlg.h"
#include "app/ctabsheet.h"
#include "app/dialogseam.h"
#include "app/simwindowfixture.h"
#include "sim/modem_simulator.h"
#include "support/ptypair.h"
#include "support/qtprinters.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace quillon;
using namespace std::chrono_literals;

namespace {

using ModesEndToEnd = SimWindowTest;

TEST_F(ModesEndToEnd, OpenHandshakeQueriesListingEntered)
{
    EXPECT_EQ(Control<QPushButton>(1031)->text(), "Manual");
    Open();
    // The delay lets the handshake begin against a silent modem, as when a user opens the port
    // first and switches the device on afterwards.
    modem.powerOnAfter(200ms);
    ASSERT_TRUE(Entered());
    // Seven successes, one for each command in the list below. Waiting for the last of them keeps
    // the comparison from running on a half-finished sequence.
    ASSERT_TRUE(ConsoleHas("...success", 7));
    const std::vector<std::string> expected = {"AT",      "AT+NOECHO", "ATI",      "AT+SHOW",
                                               "AT+IPR?", "AT+MODE?",  "AT+ACTI?"};
    // Whole vectors are compared, so a repeated, missing or reordered command fails as well as a
    // wrong one.
    EXPECT_EQ(Commands(), expected);
    EXPECT_EQ(Control<QPushButton>(1031)->text(), "IN");
    EXPECT_FALSE(Control<QPushButton>(1031)->isEnabled());
    EXPECT_TRUE(Control<QPushButton>(1017)->isEnabled());
    // This mark appears when the wait for "MGSM INIT" runs out, so an ordinary start must leave
    // none.
    EXPECT_EQ(Count("^^^^^"), 0);
    const auto line = modem.openingLineSettings();
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(line->text(), "115200 8N1 raw");
}

TEST_F(ModesEndToEnd, EveryBaudRateOfTheListReachesTheLine)
{
    auto* baud = Control<QComboBox>(1004);
    // 14400 and 380400 have no speed constant in Linux termios, unlike 921600, so the list covers
    // both ways of setting a rate. The port is closed at the end of each round so that the next
    // Open starts afresh with the new rate.
    for (const char* rate : {"14400", "380400", "921600"}) {
        baud->setCurrentText(rate);
        Open();
        const auto line = modem.lineSettings();
        ASSERT_TRUE(line.has_value());
        EXPECT_EQ(line->baud, QByteArray(rate).toInt());
        OpenClose();
    }
}

TEST_F(ModesEndToEnd, PowerOnThatNeverComesEndsWithOneLineOnClose)
{
    Open();
    // Three bytes received prove that the handshake is under way. The modem is not powered on in
    // this test, so only the closing can end it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return modem.receivedBytes().size() >= 3; }, 3000));
    OpenClose();
    ASSERT_TRUE(ConsoleHas("Initialization task"));
    // The first line has been seen already; the pause gives a mistaken second one time to arrive
    // before the count.
    QTest::qWait(200);
    EXPECT_EQ(Count("Initialization task"), 1);
    EXPECT_FALSE(window->modem().PortIsOpen());
}

TEST_F(ModesEndToEnd, CommunicationDuringTheHandshakeStopsProbesAndCommands)
{
    Open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return modem.receivedBytes().size() >= 3; }, 3000));
    Control<QRadioButton>(1001)->click();
    ASSERT_TRUE(ConsoleHas("Enter communication mode"));
    EXPECT_EQ(Count("Initialization task"), 1);
    // isHidden reports the widget's own state and, unlike isVisible, does not depend on the window
    // being shown.
    EXPECT_FALSE(Control<QPushButton>(1015)->isHidden());
    EXPECT_TRUE(Control<QPushButton>(1031)->isHidden());
    // The probes sent before the mode change are dropped from the record here, so that whatever is
    // found below was sent after it.
    modem.clearRecords();
    modem.powerOn();  // silence after power-on: the modem enters its data mode
    // Silence can only be tested by waiting: 800 ms gives a leftover probe or command the chance
    // to show itself.
    QTest::qWait(800);
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(modem.receivedBytes().find('s'), std::string::npos);
}

TEST_F(ModesEndToEnd, OpenCloseOpenQuicklyGivesExactlyOneHandshake)
{
    Open();
    // This closes the port again while the first handshake is barely started. If that one survived
    // the closing, the modem would see two, and AT+SHOW would be counted twice.
    OpenClose();
    Open();
    modem.powerOnAfter(200ms);
    ASSERT_TRUE(Entered());
    ASSERT_TRUE(ConsoleHas("...success", 7));
    QTest::qWait(300);
    EXPECT_EQ(Count("Go into configuration mode"), 1);
    const std::vector<std::string> commands = Commands();
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "AT+SHOW"), 1);
}

// The tool was closed and opened again while the modem stayed in its configuration program.
TEST_F(ModesEndToEnd, ManualEntryReadsTheListingOfAModemAlreadyInConfiguration)
{
    Open();
    modem.powerOnAfter(200ms);
    ASSERT_TRUE(Entered());
    // Only the port is closed and reopened. The simulator keeps its power and stays in
    // configuration, so no banner will come and the entry has to be made by hand.
    OpenClose();
    Open();
    ASSERT_TRUE(Control<QPushButton>(1031)->isEnabled());
    modem.clearRecords();
    Control<QPushButton>(1031)->click();
    // The port path stands between "COM" and "Ready" without spaces, so with a path of /dev/pts/5
    // the line reads ">>> COM/dev/pts/5Ready, Access to config mode Manually."
    ASSERT_TRUE(ConsoleHas(">>> COM" + QString::fromStdString(modem.portPath()) +
                           "Ready, Access to config mode Manually."));
    ASSERT_TRUE(Entered());
    EXPECT_EQ(Commands(), std::vector<std::string>{"AT+SHOW"});
    EXPECT_EQ(Control<QPushButton>(1031)->text(), "IN");
}

TEST_F(ModesEndToEnd, RebootReEntersTheMode)
{
    Open();
    modem.powerOnAfter(200ms);
    ASSERT_TRUE(Entered());
    ASSERT_TRUE(ConsoleHas("...success", 7));
    modem.clearRecords();
    Control<QPushButton>(1002)->click();
    ASSERT_TRUE(modem.waitForCommand("AT+RESET", 5s));
    // The first entry already printed this line once, so the second occurrence marks the return
    // after the reset. Ten seconds leave room for the restart and a new handshake.
    ASSERT_TRUE(ConsoleHas("Go into configuration mode", 2, 10000));
    ASSERT_TRUE(Entered());
    EXPECT_EQ(Commands().front(), "AT+RESET");
}

TEST_F(ModesEndToEnd, UnplugDuringTheHandshakeClosesOnceAndStaysClosed)
{
    Open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return modem.receivedBytes().size() >= 3; }, 3000));
    modem.unplug();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->modem().PortIsOpen(); }, 3000));
    // The port has been seen closed; the pause would reveal a reopening or a second report of the
    // same loss.
    QTest::qWait(300);
    EXPECT_FALSE(window->modem().PortIsOpen());
    EXPECT_EQ(Count("Event exception in the serial port."), 1);
    EXPECT_LE(boxes.size(), 1u);
    EXPECT_EQ(Control<QPushButton>(1006)->text(), "Open");
}

TEST_F(ModesEndToEnd, LanguageSwitchedWhileClosedReachesTheWorker)
{
    // The switch comes before any port is open, so the worker has to carry the language over to
    // the session that starts later.
    Control<QPushButton>(1128)->click();
    EXPECT_EQ(Control<QPushButton>(1128)->text(), "English");
    Open();
    modem.powerOnAfter(200ms);
    ASSERT_TRUE(ConsoleHas("进入配置模式"));
    ASSERT_TRUE(ConsoleHas("...成功"));
}

TEST_F(ModesEndToEnd, GpsTabFollowsTheListing)
{
    modem.omitGpsFromListing(true);
    Open();
    modem.powerOnAfter(200ms);
    ASSERT_TRUE(Entered());
    EXPECT_FALSE(window->tabSheet().IsSelectable(139));

    modem.omitGpsFromListing(false);
    Control<QPushButton>(1018)->click();
    // The listing read on entry gave the first of these lines; the second belongs to the reload
    // just asked for, and only then may the tab be checked.
    ASSERT_TRUE(ConsoleHas("Configuration is loaded successfully.", 2));
    EXPECT_TRUE(window->tabSheet().IsSelectable(139));
}

TEST_F(ModesEndToEnd, RefusedOpeningsSayWhyAndWhatToDo)
{
    const auto openAndTakeBox = [&](const QString& path) {
        boxes.clear();
        Control<QComboBox>(1003)->setEditText(path);
        Control<QPushButton>(1006)->click();
        EXPECT_FALSE(window->modem().PortIsOpen());
        // Anything but exactly one box becomes an empty string, so a silent refusal and a doubled
        // message both fail the comparisons below.
        return boxes.size() == 1 ? boxes.front() : QString();
    };
    EXPECT_EQ(openAndTakeBox("/dev/quillon-missing"),
              "Open serial port error!\n/dev/quillon-missing does not exist. Check the cable and the port name.");

    test::PtyPair line;
    const int other = ::open(line.slavePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    ASSERT_GE(other, 0);
    // The lock belongs to this open descriptor, so it stands against another opening of the same
    // device even within one process. LOCK_NB makes a failure show at once instead of hanging the
    // test.
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    EXPECT_TRUE(openAndTakeBox(line.slavePath()).contains("is busy: another program is using it"));
    ::close(other);
    EXPECT_TRUE(ConsoleHas(">>> Open serial port error.(" + line.slavePath() + ")!"));
}

// The framing lists reach the line; one the pseudo-terminal cannot hold leaves the port closed
// with the reason, the lists free to choose again.
TEST_F(ModesEndToEnd, TheChosenFramingReachesTheModemOrTheOpeningSaysWhatWasRefused)
{
    Control<QComboBox>(1503)->setCurrentIndex(1);  // 2 stop bits
    Control<QComboBox>(1505)->setCurrentIndex(1);  // RTS/CTS
    Open();
    modem.powerOnAfter(200ms);
    ASSERT_TRUE(Entered());
    ASSERT_TRUE(modem.openingLineSettings().has_value());
    EXPECT_EQ(modem.openingLineSettings()->text(), "115200 8N2 raw rtscts");
    OpenClose();

    // Only the parity changes; the two stop bits and RTS/CTS chosen above stay in force. The
    // message therefore asks for 8M2 RTS/CTS, reports 8N2 RTS/CTS as held, and names Parity alone
    // as the difference.
    Control<QComboBox>(1005)->setCurrentIndex(3);  // mark
    boxes.clear();
    OpenClose();
    EXPECT_FALSE(window->modem().PortIsOpen());
    const QString path = QString::fromStdString(modem.portPath());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes.front(), "Open serial port error!\n" + path
                                 + " did not take 8M2 RTS/CTS (Parity): it holds 8N2 RTS/CTS. Choose settings the "
                                   "device supports, then open the port again.");
    EXPECT_TRUE(ConsoleHas(">>> Open serial port error.(" + path + ")!"));
    EXPECT_TRUE(Control<QComboBox>(1005)->isEnabled());
}

// How the banners come decides only whether the wait for "MGSM INIT" runs out.
TEST_F(ModesEndToEnd, BannerShapes)
{
    struct Case {
        const char* name;
        sim::ModemTraps traps;
        int marks;
    };
    sim::ModemTraps missing;
    missing.withoutMgsmInit = true;
    sim::ModemTraps split;
    split.bannerSplitGap = 40ms;
    // The missing banner costs one expired wait and so one mark. A 40 ms gap inside each banner
    // costs none, because the pieces must be joined before they are matched.
    for (const Case& c : {Case{"second banner never sent", missing, 1}, Case{"each banner in two writes", split, 0}}) {
        modem.setTraps(c.traps);
        Open();
        modem.powerOnAfter(100ms);
        ASSERT_TRUE(Entered()) << c.name;
        EXPECT_EQ(Count("^^^^^"), c.marks) << c.name;
        OpenClose();
        // The modem must be off again before the next round, since each case starts with its own
        // power-on.
        modem.powerOff();
        Control<QPushButton>(1037)->click();
        Control<QPushButton>(1026)->click();
    }
}

TEST_F(ModesEndToEnd, BothBannersInOneWriteNeedNoWait)
{
    sim::ModemTimings oneWrite;
    oneWrite.bannerGap = 0ms;
    // This test runs its own simulator with no gap between the banners, so its path is typed into
    // the port list in place of the fixture's modem.
    sim::ModemSimulator quick(oneWrite);
    Control<QComboBox>(1003)->setEditText(QString::fromStdString(quick.portPath()));
    OpenClose();
    quick.powerOnAfter(100ms);
    ASSERT_TRUE(Entered());
    EXPECT_EQ(Count("^^^^^"), 0);
}

TEST_F(ModesEndToEnd, ListingWithoutItsMarkerIsAskedForThreeTimesMoreThenGivenUp)
{
    sim::ModemTraps traps;
    traps.withoutShowMarker = true;
    modem.setTraps(traps);
    Open();
    modem.powerOnAfter(100ms);
    ASSERT_TRUE(ConsoleHas(LoadText(1450), 1, 10000));
    const std::vector<std::string> commands = Commands();
    // Four in all: the first request and three repeats, after which the mode must not count as
    // entered.
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "AT+SHOW"), 4);
    EXPECT_FALSE(window->modem().Entered());
}

}  // namespace
