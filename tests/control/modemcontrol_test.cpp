// The command exchange end to end: the worker, the serial port and the receive handler against a
// pseudo-terminal on which the test plays the modem.
#include "control/controlfixture.h"
#include "core/windowmessage.h"
#include "serial/cserialport.h"

#include <QLoggingCategory>
#include <QTest>
#include <gtest/gtest.h>

#include <iterator>
#include <mutex>
#include <thread>

using namespace quillon;
using namespace std::chrono_literals;

namespace {
using test::ModemControlTest;
using test::RecordingConsole;
using test::ConsoleLine;

// The device echoes the command before its OK, so the echo must pass through without being taken
// for a verdict. The job carries no command text; its type alone leads to AT being sent.
TEST_F(ModemControlTest, CommandAnsweredOkShowsItsLinesAndCountsBytes)
{
    control.AddJob(111, {}, "Check module");
    Answer("AT\r\n", "AT\r\nOK\r\n");
    ASSERT_TRUE(ConsoleHas("...success"));
    EXPECT_TRUE(console.Has(WM_CONSOLE_TEXT, ">Check module..."));
    EXPECT_TRUE(console.Has(WM_CONSOLE_TEXT, "AT\r\n"));
    EXPECT_EQ(console.Received(), "AT\r\nOK\r\n");
    // Sent bytes are the four of AT, CR and LF. The received count includes the echo: 4 for it and
    // 4 for OK with its line end make 8.
    EXPECT_EQ(control.TxCount(), 4);
    EXPECT_EQ(control.RxCount(), 8);
}

TEST_F(ModemControlTest, LateReplyIsTakenByTheSecondAttempt)
{
    control.AddJob(105, {}, "Read version");
    ASSERT_TRUE(DeviceSees("AT+VER\r\n"));
    // Silent through the first attempt; the answer lands in the second.
    ASSERT_TRUE(ConsoleHas("...Command error(1)"));
    Answer("AT+VER\r\nAT+VER\r\n", "V1.0\r\nOK\r\n");
    ASSERT_TRUE(ConsoleHas("...success"));
    EXPECT_EQ(console.Count("...Command error(1)"), 1);
}

TEST_F(ModemControlTest, FailedParameterWriteStaysPendingAndSuccessCommits)
{
    control.AddJob(85, "AT+IPAD=10.0.0.1\r\n", "Set IP");
    // Each refusal uses up one attempt, so the device must answer ERROR three times; the console
    // then holds three error lines, one for each attempt.
    for (int attempt = 0; attempt < 3; ++attempt)
        Answer("AT+IPAD=10.0.0.1\r\n", "ERROR\r\n");
    ASSERT_TRUE(ConsoleHas("...Command error(4)", 3));
    EXPECT_TRUE(Committed().empty());

    control.AddJob(85, "AT+IPAD=10.0.0.1\r\n", "Set IP");
    Answer("AT+IPAD=10.0.0.1\r\n", "OK\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Committed().empty(); }, 3000));
    EXPECT_EQ(Committed(), std::vector<std::string>{"IPAD"});
}

TEST_F(ModemControlTest, CancelEndsTheWaitWithOneLineAndLaterJobsStillRun)
{
    control.AddJob(107, {}, "Read configuration");
    // Queued behind the waiting command on purpose: its opening line on the console proves that
    // ClearJobs ended the wait in progress and did not stop the worker.
    control.AddJob(87, {}, {});
    ASSERT_TRUE(DeviceSees("AT+SHOW\r\n"));
    control.ClearJobs();
    ASSERT_TRUE(ConsoleHas("Save configuration..."));
    EXPECT_EQ(console.Count("Initialization task"), 1);
    EXPECT_EQ(console.Count("...Command error(1)"), 0);
}

TEST_F(ModemControlTest, JobsRunInOrderIncludingOneQueuedByARunningJob)
{
    // The hook runs when the IPAD write is confirmed, and by then the jobs added below are queued,
    // since the device answers only after that. Job 100 therefore lands behind job 0 and its line
    // comes at the end.
    control.SetCommitHook([this](std::string_view, const QByteArray&) { control.AddJob(100, {}, {}); });
    control.AddJob(85, "AT+IPAD=1.2.3.4\r\n", "Set IP");
    // The two jobs of unknown type carry a real command, so running either of them would show up
    // as a plain AT on the line.
    control.AddJob(-1, "AT\r\n", "negative");
    control.AddJob(117, "AT\r\n", "too high");
    control.AddJob(101, {}, {});
    control.AddJob(0, {}, {});
    Answer("AT+IPAD=1.2.3.4\r\n", "OK\r\n");
    ASSERT_TRUE(ConsoleHas("Autodetect has been done."));
    std::vector<QByteArray> order;
    for (const ConsoleLine& line : console.lines)
        if (line.text == "...success" || line.text == "Start autodetect" ||
            line.text == "The configuration has been saved." || line.text == "Autodetect has been done.")
            order.push_back(line.text);
    const std::vector<QByteArray> expected = {"...success", "Start autodetect", "The configuration has been saved.",
                                              "Autodetect has been done."};
    EXPECT_EQ(order, expected);
    // Bytes still waiting in the pseudo-terminal are added first, so the check covers what was
    // sent up to now. The IPAD command does not trip it, because its AT is followed by a plus
    // sign.
    received += device.readAvailable();
    EXPECT_FALSE(received.contains("AT\r\n")) << "jobs of unknown type must send nothing";
    EXPECT_EQ(console.Count(">negative..."), 0);
}

TEST_F(ModemControlTest, ClosedPortDropsQueuedJobsAndSendsNothing)
{
    control.ClosePort();
    const size_t before = console.lines.size();
    control.AddJob(111, {}, "Check module");
    control.AddJob(87, {}, {});
    QTest::qWait(100);
    EXPECT_EQ(console.lines.size(), before);

    // Calling ExecuteCommand directly goes past the queue. The session matches, so it is the
    // closed port that stops the command, and Waiting means that no verdict came.
    Job job{111, "AT\r\n", "Check module", control.CurrentSession()};
    EXPECT_EQ(control.ExecuteCommand(job, 3), ReplyState::Waiting);
    EXPECT_FALSE(control.SendToPort("hi"));
    EXPECT_EQ(console.lines.size(), before);
}

// Collects the developer trace while it lives.
class TraceCapture {
public:
    // The filter rule and the message handler are global to the process, so the destructor undoes
    // both; otherwise later tests would run with them.
    TraceCapture()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("quillon.trace.debug=true"));
        previous = qInstallMessageHandler(&TraceCapture::Handle);
    }
    ~TraceCapture()
    {
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules({});
    }
    static QStringList Lines()
    {
        std::lock_guard lock(mutex);
        return lines;
    }

private:
    // Qt takes a plain function pointer here, which is why the handler, the list and the mutex are
    // static. Lines are kept, not passed on to the previous handler, and the list is not emptied
    // between instances.
    static void Handle(QtMsgType, const QMessageLogContext&, const QString& text)
    {
        std::lock_guard lock(mutex);
        lines << text;
    }
    static inline std::mutex mutex;
    static inline QStringList lines;
    QtMessageHandler previous;
};

TEST_F(ModemControlTest, PasswordIsMaskedOnScreenAndInTheTraceButSentAsIs)
{
    TraceCapture trace;
    control.AddJob(43, "AT+PASSWORD=hunter2\r\n", "Set password");
    Answer("AT+PASSWORD=hunter2\r\n", "OK\r\n");
    ASSERT_TRUE(ConsoleHas("...success"));
    EXPECT_TRUE(console.Has(WM_CONSOLE_TEXT, "AT+PASSWORD=******\r\n"));
    for (const ConsoleLine& line : console.lines)
        EXPECT_FALSE(line.text.contains("hunter2"));
    const QStringList lines = TraceCapture::Lines();
    // The trace gives the real length beside the masked text: 12 for AT+PASSWORD=, 7 for the value
    // and 2 for the line end make 21.
    EXPECT_TRUE(lines.filter("sersend 0/21, AT+PASSWORD=******").size() == 1) << lines.join('|').toStdString();
    EXPECT_TRUE(lines.filter("hunter2").isEmpty());
}

TEST_F(ModemControlTest, OverflowWithoutVerdict)
{
    control.AddJob(107, {}, "Read configuration");
    // None of these 9000 bytes forms an OK or ERROR line, so the wait ends by overflow, reported
    // as error 6, instead of running into the timeout's error 1.
    Answer("AT+SHOW\r\n", QByteArray(9000, 'x'));
    ASSERT_TRUE(ConsoleHas("...Command error(6)"));
}

TEST_F(ModemControlTest, StrayBytesAreShownAndDoNotAnswerTheNextCommand)
{
    device.write("OK\r\n");
    // The stray OK must be shown before the job is added; otherwise it could still arrive during
    // the command's wait and count as its answer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return console.Received() == "OK\r\n"; }, 3000));
    control.AddJob(111, {}, "Check module");
    ASSERT_TRUE(DeviceSees("AT\r\n"));
    ASSERT_TRUE(ConsoleHas("...Command error(1)"));
    EXPECT_EQ(console.Count("...success"), 0);
}

TEST_F(ModemControlTest, ProbeTimerSendsUntilJobsAreCleared)
{
    control.StartTimer(TIMER_PROBE, kFast.probePeriod);
    ASSERT_TRUE(DeviceSees("sss"));
    control.ClearJobs();
    EXPECT_FALSE(control.TimerActive(TIMER_PROBE));
    EXPECT_TRUE(control.SendToPort("hello") && DeviceSees("hello"));
}

TEST_F(ModemControlTest, SendTheWriteBufferRefusesIsReportedAndNotCounted)
{
    // A block as large as the whole buffer, 10 x 1024 x 1024 = 10485760 bytes, is refused as a
    // unit: no part of it is sent and the count stays 0.
    const QByteArray tooLarge(int(CSerialPort::kBufferCapacity), 'x');
    EXPECT_FALSE(control.SendToPort(tooLarge));
    const QByteArray refused = "The port's write buffer is full: 10485760 bytes were not sent.";
    EXPECT_TRUE(console.Has(WM_CONSOLE_STATUS, refused));
    EXPECT_EQ(control.TxCount(), 0);

    // A timed send into a stuck line says so once, not at every tick, until a write goes through.
    control.SendToPort(tooLarge);
    EXPECT_EQ(console.Count(refused), 1);
    control.SendToPort("ok");
    control.SendToPort(tooLarge);
    EXPECT_EQ(console.Count(refused), 2);
    EXPECT_EQ(control.TxCount(), 2);
}

// The probe goes through the same write buffer as everything else: what it refuses is not counted.
TEST_F(ModemControlTest, ProbeTheWriteBufferRefusesIsNotCounted)
{
    // The device reads nothing: the line takes what it can and stalls, then the buffer is filled
    // up to its last byte.
    const QByteArray block(int(CSerialPort::kBufferCapacity / 2), 'x');
    control.SendToPort(block);
    QTest::qWait(100);
    // Each size is sent until the count stops growing, then halved. Near the end the sizes are 5,
    // 2 and 1: with 4 bytes free the 5 is refused and two sends of 2 fit. Once a single byte is
    // refused, the buffer is full.
    for (int chunk = int(block.size()); chunk > 0; chunk /= 2) {
        qint64 before = -1;
        while (before != control.TxCount()) {
            before = control.TxCount();
            control.SendToPort(QByteArrayView(block).first(chunk));
        }
    }
    const qint64 taken = control.TxCount();
    control.StartTimer(TIMER_PROBE, kFast.probePeriod);
    QTest::qWait(int(kFast.probePeriod.count()) * 10);
    EXPECT_TRUE(control.TimerActive(TIMER_PROBE));
    EXPECT_EQ(control.TxCount(), taken);
    control.ClearJobs();
}

TEST_F(ModemControlTest, FaultReportsBecomeRedLines)
{
    PostMessage(&control, WM_SERIAL_FAULT, FAULT_PORT_CLOSED, 0, {}, control.Port().PortNumber());
    PostMessage(&control, WM_SERIAL_FAULT, FAULT_WRITE, 0, {}, control.Port().PortNumber());
    PostMessage(&control, WM_SERIAL_FAULT, 1234, 0, {}, control.Port().PortNumber());
    ASSERT_TRUE(ConsoleHas("Write error in the serial port."));
    EXPECT_TRUE(console.Has(WM_CONSOLE_STATUS, "Serial port has not been opened for input."));
    EXPECT_TRUE(control.PortIsOpen());
}

TEST_F(ModemControlTest, LateDeviceFaultDoesNotReopenAPortTheUserClosed)
{
    control.SetHost(&host);
    control.ClosePort();
    PostMessage(&control, WM_SERIAL_FAULT, FAULT_COMM_EVENT, 5, {}, control.Port().PortNumber());
    ASSERT_TRUE(ConsoleHas("Event exception in the serial port.(5)!!"));
    EXPECT_EQ(host.closes, 0);
    EXPECT_FALSE(control.PortIsOpen());
}

TEST_F(ModemControlTest, UnplugGivesOneRedLineAtMostOneBoxAndClosesThePort)
{
    control.SetHost(&host);
    control.AddJob(111, {}, "Check module");
    ASSERT_TRUE(DeviceSees("AT\r\n"));
    device.hangUp();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !control.PortIsOpen(); }, 3000));
    // The waiting command ends quietly instead of timing out into a second red line.
    ASSERT_TRUE(ConsoleHas("Initialization task"));
    // Two reply timeouts are enough for an unanswered attempt to expire, so a second red line
    // would have appeared by the check below.
    QTest::qWait(int(kFast.replyTimeout.count()) * 2);
    std::vector<QByteArray> red;
    for (const ConsoleLine& line : console.lines)
        if (line.kind == WM_CONSOLE_STATUS)
            red.push_back(line.text);
    EXPECT_EQ(red, std::vector<QByteArray>{"Event exception in the serial port.(5)!!"});
    EXPECT_LE(host.boxes, 1);
    EXPECT_EQ(host.closes, 1);
}

TEST(ModemControlUnplug, BytesTheLineDeliveredBeforeAnUnplugAreShownFirst)
{
    SetThreadLanguage(Language::English);
    test::PtyPair device;
    RecordingConsole console;
    test::RecordingHost host;
    // Received bytes wait for a quiet line of 10 s: nothing but the unplug drains them.
    DeviceSettings store;
    ModemControl control(store, ProtocolTimes{300ms, 10s, 10ms, 200ms, 20s}, Language::English);
    control.SetConsole(&console);
    control.SetHost(&host);
    host.control = &control;
    ASSERT_TRUE(control.OpenPort(device.slavePath(), 115200));
    device.write("last words\r\n");
    // The quiet-line timer runs once the port holds the bytes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return control.TimerActive(TIMER_RECEIVE); }, 3000));
    device.hangUp();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !control.PortIsOpen(); }, 3000));
    EXPECT_EQ(console.Received(), "last words\r\n");
    EXPECT_EQ(control.RxCount(), 12);
    const auto fault = std::find_if(console.lines.begin(), console.lines.end(),
                                    [](const ConsoleLine& line) { return line.kind == WM_CONSOLE_STATUS; });
    ASSERT_NE(fault, console.lines.end());
    EXPECT_EQ(fault->text, "Event exception in the serial port.(5)!!");
    EXPECT_EQ(std::prev(fault)->kind, WM_CONSOLE_CHARS) << "the bytes come before the fault's line";
    EXPECT_FALSE(control.TimerActive(TIMER_RECEIVE));
}

TEST(ModemControlLifetime, DestroyingTheOwnerEndsAWaitingCommandAtOnce)
{
    test::PtyPair device;
    RecordingConsole console;
    DeviceSettings store;
    auto control = std::make_unique<ModemControl>(store, ProtocolTimes{}, Language::English);  // 10 s replies
    control->SetConsole(&console);
    ASSERT_TRUE(control->OpenPort(device.slavePath(), 115200));
    control->AddJob(111, {}, "Check module");
    QByteArray seen;
    // The command must be on the line before the clock starts, so that the owner is destroyed
    // while the worker waits for a reply.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (seen += device.read(64, 1ms)).contains("AT\r\n"); }, 3000));
    const auto start = std::chrono::steady_clock::now();
    control.reset();
    // An unbroken wait would last up to the 10 s reply time, so 2 s leaves room for a slow machine
    // and still tells the two apart.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

}  // namespace
