// The modem control's working modes, end to end: entering them, the power-on handshake, the
// listing and the sessions that keep jobs of an earlier mode or opening away from the device.
#include "control/controlfixture.h"
#include "control/jobtypes.h"
#include "sim/modem_simulator.h"

#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

using namespace quillon;
using namespace std::chrono_literals;

namespace {

using test::ConsoleLine;

class WorkingModesTest : public test::ModemControlTest {
protected:
    void SetUp() override
    {
        ModemControlTest::SetUp();
        control.SetHost(&host);
    }
    std::vector<QByteArray> RedLines() const
    {
        std::vector<QByteArray> red;
        for (const ConsoleLine& line : console.lines)
            if (line.kind == WM_CONSOLE_STATUS)
                red.push_back(line.text);
        return red;
    }
    // Plays the modem's power-on: waits for the probe, then prints the banners as given.
    void PowerOn(const std::vector<QByteArray>& writes)
    {
        ASSERT_TRUE(DeviceSees("ss"));
        for (const QByteArray& bytes : writes) {
            device.write(bytes);
            QTest::qWait(int(kFast.quietLine.count()) * 3);
        }
        received.clear();
    }
};

TEST_F(WorkingModesTest, StartWithThePortClosedQueuesNothing)
{
    control.ClosePort();
    control.EnterMode(WorkingMode::Config);
    EXPECT_EQ(RedLines().back(),
              "Please open the serial port first with the correct parameters, then switch the device on.");
    EXPECT_EQ(host.arranged, std::vector<WorkingMode>{WorkingMode::Config});
    EXPECT_FALSE(control.Entered());
    QTest::qWait(100);
    EXPECT_TRUE(device.readAvailable().isEmpty());
}

TEST_F(WorkingModesTest, BannersInOneBatchGoStraightToTheQueries)
{
    control.EnterMode(WorkingMode::Config);
    EXPECT_EQ(RedLines().back(), ">>> The serial port is opened. Please repower device！");
    PowerOn({"noise CONFIGURE PROGRAM\r\nMGSM INIT\r\n"});
    Answer("AT\r\n", "OK\r\n");
    ASSERT_TRUE(ConsoleHas("Go into configuration mode"));
    EXPECT_EQ(console.Count("^^^^^"), 0);
    EXPECT_FALSE(control.TimerActive(TIMER_PROBE));
}

TEST_F(WorkingModesTest, MissingInitBannerGivesOneMarkAndTheQueriesRunAnyway)
{
    control.EnterMode(WorkingMode::Config);
    PowerOn({"CONFIGURE PROGRAM\r\n"});
    ASSERT_TRUE(ConsoleHas("Go into configuration mode"));
    EXPECT_EQ(console.Count("^^^^^"), 1);
    Answer("AT\r\n", "OK\r\n");
    Answer("AT+NOECHO\r\n", "OK\r\n");
    Answer("ATI\r\n", "OK\r\n");
    ASSERT_TRUE(DeviceSees("AT+SHOW\r\n"));
}

TEST_F(WorkingModesTest, BannerSplitAcrossBatchesIsFound)
{
    control.EnterMode(WorkingMode::Config);
    PowerOn({"CONFIGURE PRO", "GRAM\r\nMGSM", " INIT\r\n"});
    ASSERT_TRUE(ConsoleHas("Go into configuration mode"));
    EXPECT_EQ(console.Count("^^^^^"), 0);
}

TEST_F(WorkingModesTest, ModeChangeDuringTheHandshakeStopsItForGood)
{
    control.EnterMode(WorkingMode::Config);
    ASSERT_TRUE(DeviceSees("sss"));
    control.EnterMode(WorkingMode::Communication);
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.communicationReady.back(); }, 3000));
    EXPECT_TRUE(control.Entered());
    EXPECT_EQ(console.Count("Enter communication mode"), 1);
    EXPECT_EQ(console.Count("Initialization task"), 1);
    device.readAvailable();
    // The banner now is data of the transparent link: nothing may answer it.
    device.write("CONFIGURE PROGRAM\r\nMGSM INIT\r\n");
    const QByteArray later = device.readAvailable(300ms);
    EXPECT_FALSE(later.contains('s')) << later.constData();
    EXPECT_FALSE(later.contains("AT")) << later.constData();
}

TEST_F(WorkingModesTest, RepeatedEntriesGiveExactlyOneHandshake)
{
    for (int i = 0; i < 3; ++i)
        control.EnterMode(WorkingMode::Config);
    PowerOn({"CONFIGURE PROGRAM\r\nMGSM INIT\r\n"});
    ASSERT_TRUE(ConsoleHas("Go into configuration mode"));
    Answer("AT\r\n", "OK\r\n");
    ASSERT_TRUE(DeviceSees("AT+NOECHO\r\n"));
    QTest::qWait(100);
    EXPECT_EQ(console.Count("Go into configuration mode"), 1);
    EXPECT_EQ(received.count("AT\r\n"), 0);
}

TEST_F(WorkingModesTest, JobsOfAnEndedSessionAreDroppedButTheLanguageJobIsNot)
{
    control.AddJob(105, {}, "Read version");
    ASSERT_TRUE(DeviceSees("AT+VER\r\n"));
    control.AddJob(104, {}, "Read baudrate");
    control.ClosePort();
    ASSERT_TRUE(ConsoleHas("Initialization task"));
    control.SetLanguage(Language::Chinese);
    control.AddJob(116, {}, {});
    ASSERT_TRUE(control.OpenPort(device.slavePath(), 115200));
    control.AddJob(111, {}, "Check module");
    Answer("AT\r\n", "OK\r\n");
    ASSERT_TRUE(ConsoleHas("...成功"));
    EXPECT_FALSE(received.contains("AT+IPR?")) << "a job queued before the close must not run";
}

TEST_F(WorkingModesTest, ReplyOfAnEarlierOpeningNeverConfirmsAWrite)
{
    control.AddJob(85, "AT+IPAD=10.0.0.1\r\n", "Set IP");
    ASSERT_TRUE(DeviceSees("AT+IPAD=10.0.0.1\r\n"));
    control.ClosePort();
    ASSERT_TRUE(control.OpenPort(device.slavePath(), 115200));
    device.write("OK\r\n");
    QTest::qWait(150);
    EXPECT_TRUE(Committed().empty());
}

TEST_F(WorkingModesTest, ListingWithoutShowIsReloadedThreeTimesThenGivenUp)
{
    control.AddJob(107, {}, "Read configuration");
    for (int attempt = 0; attempt < 4; ++attempt)
        Answer("AT+SHOW\r\n", "\r\nOK\r\n");
    ASSERT_TRUE(ConsoleHas(LoadText(1450).toUtf8()));
    EXPECT_EQ(console.Count(">Reloading configuration......"), 3);
    EXPECT_FALSE(DeviceSees("AT+SHOW\r\n", 200));
    EXPECT_TRUE(host.listings.empty());
}

TEST_F(WorkingModesTest, ListingReachesThePagesAndTheGpsTabFollowsIt)
{
    control.AddJob(107, {}, "Read configuration");
    const QByteArray listing = "AT+SHOW\r\n+SHOW:\r\nServer's Ip: 1.2.3.4\r\n\r\nOK\r\n";
    Answer("AT+SHOW\r\n", listing);
    ASSERT_TRUE(ConsoleHas("Configuration is loaded successfully."));
    ASSERT_EQ(host.listings.size(), 1u);
    EXPECT_EQ(host.listings[0], listing);
    EXPECT_EQ(host.gps, std::vector<bool>{false});
    EXPECT_EQ(host.configReady.back(), true);
    EXPECT_TRUE(control.Entered());

    control.AddJob(107, {}, "Read configuration");
    Answer("AT+SHOW\r\n", "+SHOW:\r\nGPS Server's Ip: 1.2.3.4\r\nOK\r\n");
    ASSERT_TRUE(ConsoleHas("Configuration is loaded successfully.", 2));
    EXPECT_EQ(host.gps, (std::vector<bool>{false, true}));
}

struct EndedSessionCase {
    const char* name;
    int job;               // the listing or a restore from a file
    const char* lastLine;  // its line just before it fills the pages: the session ends there
    const char* success;   // the line it must not show then
    bool closes;           // the port is closed (and opened again) instead of the mode changed
};

void PrintTo(const EndedSessionCase& c, std::ostream* out)
{
    *out << c.name;
}

class EndedSession : public WorkingModesTest, public testing::WithParamInterface<EndedSessionCase> {
protected:
    QTemporaryDir folder;
};

// The user leaves the mode or the port while a job is between its last exchange and its result:
// the job fills nothing, says no success and writes nothing.
TEST_P(EndedSession, JobEndsQuietly)
{
    const EndedSessionCase& c = GetParam();
    host.changes = {Job{85, "AT+IPAD=10.0.0.1\r\n", "Set IP"}};  // what a restore's save would write
    console.onLine = [&](const QByteArray& text) {
        if (text != c.lastLine)
            return;
        if (c.closes) {
            control.ClosePort();
            ASSERT_TRUE(control.OpenPort(device.slavePath(), 115200));
        } else {
            control.EnterMode(WorkingMode::Upgrade);
        }
        control.AddJob(101, {}, {});  // runs once the job of the ended session is over
    };
    const QByteArray listing = "+SHOW:\r\nServer's Ip: 1.2.3.4\r\n";
    if (c.job == kListingJob) {
        control.AddJob(kListingJob, {}, "Read configuration");
        Answer("AT+SHOW\r\n", listing + "OK\r\n");
    } else {
        QFile file(folder.filePath("site.cfg"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(listing) == listing.size());
        file.close();
        control.AddJob(kRestoreJob, QFile::encodeName(file.fileName()), "Restore");
    }
    ASSERT_TRUE(ConsoleHas("Start autodetect"));
    EXPECT_EQ(console.Count(c.success), 0);
    EXPECT_TRUE(host.listings.empty());
    EXPECT_TRUE(host.loaded.empty());
    EXPECT_EQ(std::count(host.configReady.begin(), host.configReady.end(), true), 0);
    EXPECT_FALSE(control.Entered());
    EXPECT_FALSE(DeviceSees("AT+IPAD", 100)) << received.constData();
}

INSTANTIATE_TEST_SUITE_P(
    ListingAndRestore, EndedSession,
    testing::Values(EndedSessionCase{"ListingLeftByAModeChange", kListingJob, "Loading configuration...",
                                     "Configuration is loaded successfully.", false},
                    EndedSessionCase{"ListingLeftByClose", kListingJob, "Loading configuration...",
                                     "Configuration is loaded successfully.", true},
                    EndedSessionCase{"RestoreLeftByAModeChange", kRestoreJob, "Reading configuration from file...",
                                     "Configuration have been read successfully.", false},
                    EndedSessionCase{"RestoreLeftByClose", kRestoreJob, "Reading configuration from file...",
                                     "Configuration have been read successfully.", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorkingModesTest, CommunicationJobOfAnEndedSessionLeavesTheTerminalAlone)
{
    console.onLine = [&](const QByteArray& text) {
        if (text == "Enter communication mode")
            control.ClosePort();
    };
    control.EnterMode(WorkingMode::Communication);
    ASSERT_TRUE(ConsoleHas("Enter communication mode"));
    QTest::qWait(50);
    EXPECT_EQ(std::count(host.communicationReady.begin(), host.communicationReady.end(), true), 0);
    EXPECT_FALSE(control.Entered());
}

TEST_F(WorkingModesTest, RestartOfAnEndedSessionDoesNotReEnterTheMode)
{
    control.EnterMode(WorkingMode::Communication);
    ASSERT_TRUE(QTest::qWaitFor([&] { return control.Entered(); }, 3000));
    int successes = 0;
    console.onLine = [&](const QByteArray& text) {
        // The second success is the restart's.
        if (text == "...success" && ++successes == 2)
            control.EnterMode(WorkingMode::Upgrade);
    };
    control.AddJob(93, {}, "Enter AT");
    control.AddJob(95, {}, "Restart");
    Answer("---", "OK\r\n");
    Answer("AT+RESET\r\n", "OK\r\n");
    ASSERT_TRUE(ConsoleHas("...success", 2));
    QTest::qWait(100);
    EXPECT_EQ(control.Mode(), WorkingMode::Upgrade);
    EXPECT_EQ(host.arranged.back(), WorkingMode::Upgrade);
    EXPECT_EQ(console.Count("Wait for the device to power on and enter the upgrade mode..."), 1);
}

// Until the device answered the escape, a restart command would go to the server as data.
TEST_F(WorkingModesTest, RestartInCommunicationModeWaitsForTheEscapeToBeAnswered)
{
    control.EnterMode(WorkingMode::Communication);
    ASSERT_TRUE(QTest::qWaitFor([&] { return control.Entered(); }, 3000));
    control.AddJob(93, {}, "Enter AT");
    control.AddJob(95, {}, "Restart");
    ASSERT_TRUE(DeviceSees("---"));
    ASSERT_TRUE(ConsoleHas(LoadText(1471).toUtf8()));
    EXPECT_FALSE(DeviceSees("AT+RESET", 100));
    EXPECT_EQ(control.Mode(), WorkingMode::Communication);

    // Once at its commands, the device does not answer another escape: the restart goes out.
    received.clear();
    control.AddJob(93, {}, "Enter AT");
    Answer("---", "OK\r\n");
    control.AddJob(93, {}, "Enter AT");
    control.AddJob(95, {}, "Restart");
    EXPECT_TRUE(DeviceSees("AT+RESET\r\n", 3000));
    EXPECT_EQ(console.Count(LoadText(1471).toUtf8()), 1);
}

TEST_F(WorkingModesTest, ManualEntryEndsTheHandshakeAndReadsTheListing)
{
    control.EnterMode(WorkingMode::Config);
    ASSERT_TRUE(DeviceSees("ss"));
    control.ManualEntry("ttyUSB0");
    EXPECT_EQ(RedLines().back(), ">>> COMttyUSB0Ready, Access to config mode Manually.");
    ASSERT_TRUE(ConsoleHas("Initialization task"));
    ASSERT_TRUE(DeviceSees("AT+SHOW\r\n"));
    EXPECT_FALSE(control.TimerActive(TIMER_PROBE));
}

TEST_F(WorkingModesTest, UnreadBytesBeyondTheCaptureShowWithoutFurtherOutput)
{
    const QByteArray flood(ReplyCapture::kMaxLength + 500, 'x');
    device.write(flood);
    EXPECT_TRUE(QTest::qWaitFor([&] { return console.Received().size() == flood.size(); }, 3000))
        << console.Received().size();
}

// The modem echoing the probe, or a device printing slowly, never leaves the line quiet for long.
TEST_F(WorkingModesTest, LineThatIsNeverQuietIsStillShownAsItComes)
{
    std::atomic<bool> streaming{true};
    std::thread device_side([&] {
        for (int i = 0; i < 200; ++i) {
            device.write("x");
            std::this_thread::sleep_for(5ms);
        }
        streaming = false;
    });
    const bool shownWhileStreaming =
        QTest::qWaitFor([&] { return !console.Received().isEmpty(); }, 3000) && streaming;
    device_side.join();
    EXPECT_TRUE(shownWhileStreaming);
}

// The test plays the loader: an acknowledgement that was on its way when the user stopped is a
// protocol byte, shown as hex rather than as a character, while the device's text before the
// first transfer is still shown as text.
TEST_F(WorkingModesTest, LoaderBytesAfterAStopShowAsHexAndAfterASuccessTextIsText)
{
    const auto shownAs = [&](int kind, const QByteArray& bytes) {
        return std::count_if(console.lines.begin(), console.lines.end(),
                             [&](const ConsoleLine& line) { return line.kind == kind && line.text.contains(bytes); });
    };
    QTemporaryDir folder;
    QFile image(folder.filePath("modem-fw.bin"));
    ASSERT_TRUE(image.open(QIODevice::WriteOnly) && image.write(QByteArray(3 * 4096, 'i')) == 3 * 4096);
    image.close();
    control.EnterMode(WorkingMode::Upgrade);
    device.write("boot\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownAs(WM_CONSOLE_CHARS, "boot") == 1; }, 3000));

    ASSERT_TRUE(control.RequestUpgrade(image.fileName()));
    ASSERT_TRUE(DeviceSees("D"));
    device.write("HKestrun Vexomet loader\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] {
        received += device.read(1 << 16, 1ms);
        return received.size() >= 4096 + 6;
    }, 3000));
    device.write("\x05");
    ASSERT_TRUE(QTest::qWaitFor([&] { return console.Has(WM_CONSOLE_RAW, "#"); }, 3000));
    control.StopUpgrade();
    ASSERT_TRUE(ConsoleHas("Exit from upgrade mode and close the file"));

    device.write("\x05");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownAs(WM_CONSOLE_HEX, "\x05") == 1; }, 3000));
    EXPECT_EQ(shownAs(WM_CONSOLE_CHARS, "\x05"), 0);
    // A new mode starts over: the device's text is text again.
    control.EnterMode(WorkingMode::Upgrade);
    device.write("boot\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownAs(WM_CONSOLE_CHARS, "boot") == 2; }, 3000));

    // After a finished transfer the new firmware's banner is text.
    received.clear();
    ASSERT_TRUE(control.RequestUpgrade(image.fileName()));
    ASSERT_TRUE(DeviceSees("D"));
    device.write("HKestrun Vexomet loader\r\n");
    for (int frame = 1; frame <= 3; ++frame) {
        ASSERT_TRUE(QTest::qWaitFor([&] {
            received += device.read(1 << 16, 1ms);
            return received.size() >= frame * (4096 + 6);
        }, 3000)) << frame;
        device.write("\x05");
    }
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return std::any_of(console.lines.begin(), console.lines.end(),
                           [](const ConsoleLine& line) { return line.text.contains("Upgrade success"); });
    }, 3000));
    device.write("boot\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownAs(WM_CONSOLE_CHARS, "boot") == 3; }, 3000));
}

// A listing's password line that ends without a line end is masked, and only up to the next line
// the program writes itself: the reply after it shows.
TEST_F(WorkingModesTest, ASecretLineCutShortHidesNothingAfterTheNextOwnLine)
{
    control.EnterMode(WorkingMode::Config);
    device.write("ZS password: secret");
    ASSERT_TRUE(QTest::qWaitFor([&] { return console.Has(WM_CONSOLE_CHARS, "ZS password: ******"); }, 3000));
    control.LogInfo(QStringLiteral("next"));
    device.write("OK\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return console.Has(WM_CONSOLE_CHARS, "OK\r\n"); }, 3000));
    for (const auto& line : console.lines)
        EXPECT_FALSE(line.text.contains("secret")) << line.text.toStdString();
}

TEST_F(WorkingModesTest, MessagesOfAnEarlierOpeningAreIgnored)
{
    const int earlier = control.Port().PortNumber();
    control.ClosePort();
    ASSERT_TRUE(control.OpenPort(device.slavePath(), 115200));
    PostMessage(&control, WM_SERIAL_FAULT, FAULT_COMM_EVENT, 5, {}, earlier);
    QTest::qWait(50);
    EXPECT_TRUE(control.PortIsOpen());
    EXPECT_EQ(host.closes, 0);
}

// The whole road against the project's simulated modem: power-on, banners, queries, listing.
TEST_F(WorkingModesTest, SimulatedModemIsEnteredAndItsRestartReEntersTheMode)
{
    control.ClosePort();
    sim::ModemSimulator modem;
    ASSERT_TRUE(control.OpenPort(QString::fromStdString(modem.portPath()), 115200));
    control.EnterMode(WorkingMode::Config);
    modem.powerOnAfter(100ms);
    ASSERT_TRUE(QTest::qWaitFor([&] { return control.Entered(); }, 5000));
    const std::vector<std::string> expected = {"AT", "AT+NOECHO", "ATI", "AT+SHOW"};
    std::vector<std::string> commands = modem.receivedCommands();
    commands.resize(std::min(commands.size(), expected.size()));
    EXPECT_EQ(commands, expected);
    ASSERT_TRUE(ConsoleHas("...success", 7));

    modem.clearRecords();
    control.AddJob(95, {}, "Restart");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !control.Entered() && console.Count("Go into configuration mode") == 1; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return console.Count("Go into configuration mode") == 2; }, 8000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return control.Entered(); }, 8000));
    EXPECT_EQ(modem.receivedCommands().front(), "AT+RESET");
}

}  // namespace
