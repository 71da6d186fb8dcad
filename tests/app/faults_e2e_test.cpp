// Faults through the whole window: the modem unplugged in the middle of each kind of exchange and
// of a fast communication stream, a modem that refuses, stays silent, answers late, sends noise,
// NUL bytes or a cut listing, and many openings in a row. Every case ends without a hang, with at
// most one alert per fault, the port closed where the fault closes it and usable where it does
// not, no byte of a stream lost, and (checked on tear-down) no descriptor or thread left behind.
#include "app/faultsfixture.h"
#include "pages/cdialogconfigex.h"
#include "support/ptypair.h"
#include "support/qtprinters.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include <sys/ioctl.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

using namespace quillon;
using namespace std::chrono_literals;

namespace {

constexpr int kServerPage = 1;  // in tab order

class FaultsEndToEnd : public FaultsTest {
protected:
    QLineEdit* PageEdit(int page, int id) { return qobject_cast<QLineEdit*>(window->Pages()[page]->control(id)); }
    QString WriteFile(const char* name, const QByteArray& bytes)
    {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    // The modem's listing with the value of one label replaced, as a settings file.
    QByteArray ListingWith(const QByteArray& label, const QByteArray& value) const
    {
        QByteArray listing = QByteArray::fromStdString(modem->listing());
        const qsizetype colon = listing.indexOf(':', listing.indexOf("\n" + label) + 1);
        const qsizetype end = listing.indexOf('\r', colon);
        return listing.replace(colon + 1, end - colon - 1, value);
    }
    // The port went away: closed, its descriptor and monitor thread gone, the button says so.
    void ExpectClosedAndReleased(const QString& path)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->modem().PortIsOpen(); }, 5000));
        EXPECT_EQ(Control<QPushButton>(1006)->text(), "Open");
        EXPECT_EQ(ProcessResources::FdOn(path), -1);
        EXPECT_EQ(ProcessResources::FdOn(path + " (deleted)"), -1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return ProcessResources::Now().threads == idle.threads; }, 3000))
            << ProcessResources::Now().threads << " threads with the window still there, " << idle.threads << " before";
    }
    int Successes() { return Count(LoadText(210)); }

    QTemporaryDir folder;
};

QString CommandError(int state)
{
    return LoadText(212) + QStringLiteral("(%1)").arg(state);
}

// Unplugged while the window waits for the modem: one alert, the port closed for good.
class UnplugEndToEnd;
struct UnplugCase {
    const char* name;
    void (UnplugEndToEnd::*reach)();  // brings the exchange to where the modem goes away
};

void PrintTo(const UnplugCase& c, std::ostream* out)
{
    *out << c.name;
}

class UnplugEndToEnd : public FaultsEndToEnd, public testing::WithParamInterface<UnplugCase> {
public:
    // Each brings the window to where it waits for the modem's reply or acknowledgement.
    void ReachHandshake()
    {
        Open();
        ASSERT_TRUE(QTest::qWaitFor([&] { return modem->receivedBytes().size() >= 3; }, 3000));
    }
    void ReachListing()
    {
        modem->delayReply("AT+SHOW", 10s);
        Open();
        modem->powerOnAfter(100ms);
        ASSERT_TRUE(Received("AT+SHOW"));
    }
    void ReachSave()
    {
        ASSERT_NO_FATAL_FAILURE(EnterConfiguration());
        PageEdit(kServerPage, 1074)->setText("198.51.100.9");
        modem->delayReply("AT+IPAD", 10s);
        Click(1017);
        ASSERT_TRUE(Received("AT+IPAD=198.51.100.9"));
    }
    void ReachRestore()
    {
        ASSERT_NO_FATAL_FAILURE(EnterConfiguration());
        Control<QLineEdit>(1010)->setText(WriteFile("restore.cfg", ListingWith("Server's Port", "6101")));
        modem->delayReply("AT+PORT", 10s);
        Click(1020);
        ASSERT_TRUE(Received("AT+PORT=6101"));
    }
    void ReachUpgrade()
    {
        Control<QRadioButton>(1008)->click();
        modem->setTraps({.silentFrame = 2});
        Open();
        Control<QLineEdit>(1039)->setText(WriteFile("modem-fw.bin", QByteArray(4 * 4096, '\x5A')));
        Click(1111);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->modem().UpgradeRunning(); }, 3000));
        modem->powerOn();
        ASSERT_TRUE(QTest::qWaitFor([&] { return modem->firmwareFrames().size() >= 2; }, 5000));
    }
};

TEST_P(UnplugEndToEnd, ClosesThePortOnceWithOneAlert)
{
    const QString path = PortPath();
    ASSERT_NO_FATAL_FAILURE((this->*GetParam().reach)());
    MarkConsole();
    const int saved = Count(LoadText(214));
    modem->unplug();
    ASSERT_NO_FATAL_FAILURE(ExpectClosedAndReleased(path));
    LetLateLinesCome();
    const QStringList alerts = Alerts();
    ASSERT_EQ(alerts.size(), 1) << alerts.join('\n').toStdString();
    EXPECT_TRUE(alerts[0].startsWith(LoadText(203))) << alerts[0].toStdString();
    EXPECT_FALSE(window->modem().PortIsOpen());
    EXPECT_FALSE(window->modem().UpgradeRunning());
    EXPECT_EQ(Count(LoadText(214)), saved) << "an interrupted save is not reported as saved";
    EXPECT_EQ(Count(LoadText(208)), 0);
    EXPECT_LE(boxes.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    During, UnplugEndToEnd,
    testing::Values(UnplugCase{"Handshake", &UnplugEndToEnd::ReachHandshake},
                    UnplugCase{"Listing", &UnplugEndToEnd::ReachListing},
                    UnplugCase{"Save", &UnplugEndToEnd::ReachSave},
                    UnplugCase{"Restore", &UnplugEndToEnd::ReachRestore},
                    UnplugCase{"Upgrade", &UnplugEndToEnd::ReachUpgrade}),
    [](const auto& info) { return std::string(info.param.name); });

// A modem that misbehaves but stays connected: the command in hand gets its alerts, one for each
// reply that failed, and the port stays open and usable.
class ModemFaultEndToEnd;
struct ModemFaultCase {
    const char* name;
    void (ModemFaultEndToEnd::*run)();  // plans the fault and runs until its exchange ended
    std::vector<int> failedReplies;     // the reply state of each alert
};

void PrintTo(const ModemFaultCase& c, std::ostream* out)
{
    *out << c.name;
}

class ModemFaultEndToEnd : public FaultsEndToEnd, public testing::WithParamInterface<ModemFaultCase> {
public:
    // Presses the signal query and waits until it succeeded.
    void QuerySignal()
    {
        const int before = Successes();
        Click(1024);
        ASSERT_TRUE(ConsoleHas(LoadText(210), before + 1, 8000)) << Console().toStdString();
    }
    QStringList ExpectedAlerts() const
    {
        QStringList alerts;
        for (int state : GetParam().failedReplies)
            alerts << CommandError(state);
        return alerts;
    }
    void AnswersError()
    {
        ASSERT_NO_FATAL_FAILURE(EnterConfiguration());
        modem->failCommand("AT+CSQ");
        QuerySignal();
    }
    // Each of the three attempts is a reply that never came.
    void NeverAnswers()
    {
        ASSERT_NO_FATAL_FAILURE(EnterConfiguration());
        modem->dropReply("AT+CSQ", sim::ModemSimulator::kEveryTime);
        Click(1024);
        ASSERT_TRUE(ConsoleHas(CommandError(1), 3, 8000));
    }
    // The reply comes after the reply time: the next attempt takes it.
    void AnswersLate()
    {
        ASSERT_NO_FATAL_FAILURE(EnterConfiguration());
        modem->delayReply("AT+CSQ", times.replyTimeout + 300ms);
        QuerySignal();
    }
    // Noise that overfills the reply capture while a command waits.
    void SendsNoise()
    {
        ASSERT_NO_FATAL_FAILURE(EnterConfiguration());
        modem->dropReply("AT+CSQ");
        const int before = Successes();
        Click(1024);
        ASSERT_TRUE(Received("AT+CSQ"));
        modem->sendNoise(10000);  // more than a capture holds, less than two
        ASSERT_TRUE(ConsoleHas(LoadText(210), before + 1, 8000));
    }
    void SendsNulBytes()
    {
        modem->insertNulInReplies(true);
        ASSERT_NO_FATAL_FAILURE(EnterConfiguration());
        EXPECT_EQ(PageEdit(kServerPage, 1074)->text().toStdString(), modem->value("IPAD"));
    }
    // The first listing stops in the middle; the second attempt reads it whole.
    void CutsTheListing()
    {
        modem->cutReply("AT+SHOW", modem->listing().size() / 2);
        ASSERT_NO_FATAL_FAILURE(EnterConfiguration());
        EXPECT_EQ(PageEdit(kServerPage, 1074)->text().toStdString(), modem->value("IPAD"));
        EXPECT_EQ(PageEdit(kServerPage, 1075)->text().toStdString(), modem->value("PORT"));
    }
};

TEST_P(ModemFaultEndToEnd, AlertsOncePerFailedReplyAndStaysUsable)
{
    const QString path = PortPath();
    MarkConsole();
    ASSERT_NO_FATAL_FAILURE((this->*GetParam().run)());
    LetLateLinesCome();
    EXPECT_EQ(Alerts(), ExpectedAlerts());
    ASSERT_TRUE(window->modem().PortIsOpen());
    EXPECT_TRUE(window->modem().Entered());

    modem->clearFaults();
    modem->clearRecords();
    ASSERT_NO_FATAL_FAILURE(QuerySignal());
    EXPECT_EQ(modem->receivedCommands(), std::vector<std::string>{"AT+CSQ"});
    EXPECT_EQ(Alerts(), ExpectedAlerts()) << "nothing more once the modem behaves";
    EXPECT_GE(ProcessResources::FdOn(path), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Modem, ModemFaultEndToEnd,
    testing::Values(ModemFaultCase{"AnswersError", &ModemFaultEndToEnd::AnswersError, {4}},
                    ModemFaultCase{"NeverAnswers", &ModemFaultEndToEnd::NeverAnswers, {1, 1, 1}},
                    ModemFaultCase{"AnswersLate", &ModemFaultEndToEnd::AnswersLate, {1}},
                    ModemFaultCase{"SendsNoise", &ModemFaultEndToEnd::SendsNoise, {6}},
                    ModemFaultCase{"SendsNulBytes", &ModemFaultEndToEnd::SendsNulBytes, {}},
                    ModemFaultCase{"CutsTheListing", &ModemFaultEndToEnd::CutsTheListing, {1}}),
    [](const auto& info) { return std::string(info.param.name); });

// Lines of printable text, each numbered, so that a lost, doubled or moved byte shows.
QByteArray StreamText(qsizetype bytes)
{
    QByteArray text;
    text.reserve(bytes + 64);
    for (int line = 0; text.size() < bytes; ++line)
        text += QByteArray::number(line).rightJustified(7, '0') + " the quick brown fox jumps over the lazy dog 0123\n";
    text.truncate(bytes);
    return text;
}

// Plays a device that streams at about `bytesPerSecond`, then goes away once the tool's end has
// taken every byte from the line (`toolFd`: the tool's descriptor of the line). Bytes still in the
// kernel at a hang-up are lost to any program; what the tool took must all be shown.
class StreamThenUnplug {
public:
    StreamThenUnplug(test::PtyPair& line, int toolFd, QByteArray text, int bytesPerSecond)
        : bytes(std::move(text)), thread([this, &line, toolFd, bytesPerSecond] { Run(line, toolFd, bytesPerSecond); })
    {
    }
    ~StreamThenUnplug()
    {
        stop = true;
        thread.join();
    }
    bool Done() const { return done; }
    qsizetype Written() const { return written; }

private:
    void Run(test::PtyPair& line, int toolFd, int bytesPerSecond)
    {
        const auto start = std::chrono::steady_clock::now();
        while (written < bytes.size() && !stop) {
            const auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            const qsizetype due = std::min<qsizetype>(bytes.size(), qsizetype(elapsed * bytesPerSecond) + 1);
            if (due > written) {
                const ssize_t n = ::write(line.masterFd(), bytes.constData() + written, size_t(due - written));
                if (n > 0)
                    written += n;
            }
            std::this_thread::sleep_for(1ms);
        }
        // Twice in a row nothing unread, a moment apart: the kernel's queue behind it is empty too.
        for (int quiet = 0; quiet < 2 && !stop;) {
            int unread = -1;
            quiet = ::ioctl(toolFd, FIONREAD, &unread) == 0 && unread == 0 ? quiet + 1 : 0;
            std::this_thread::sleep_for(5ms);
        }
        line.hangUp();
        done = true;
    }

    const QByteArray bytes;
    std::atomic<bool> stop{false};
    std::atomic<bool> done{false};
    std::atomic<qsizetype> written{0};
    std::thread thread;
};

TEST_F(FaultsEndToEnd, UnplugDuringAFastStreamLosesNoByte)
{
    // Long quiet-line and batch times keep the stream's last bytes in the port's buffer up to the
    // unplug, unless the last read happened to fill a batch.
    Build(ProtocolTimes{800ms, 2s, 10ms, 1000ms, 10s, 50ms, 300ms});
    idle = Settled();
    test::PtyPair line;
    Open(line.slavePath());
    Control<QRadioButton>(1001)->click();
    ASSERT_TRUE(Entered());
    // Without time stamps the console shows the received bytes alone.
    Control<QCheckBox>(1263)->setChecked(false);
    const int toolFd = ProcessResources::FdOn(line.slavePath());
    ASSERT_GE(toolFd, 0);
    window->modem().ResetCounters();
    MarkConsole();

    const QByteArray stream = StreamText((1 << 20) + 333);
    qsizetype written = 0;
    {
        StreamThenUnplug device(line, toolFd, stream, 1 << 20);
        ASSERT_TRUE(QTest::qWaitFor([&] { return device.Done(); }, 20000));
        written = device.Written();
    }
    ASSERT_NO_FATAL_FAILURE(ExpectClosedAndReleased(line.slavePath()));
    ASSERT_EQ(written, stream.size());
    EXPECT_EQ(window->modem().RxCount(), written);
    // A pause of the window longer than the console's burst gap starts a new line there, so line
    // breaks are left out of the comparison; the numbered lines still show a lost or moved byte.
    // The fault's line follows the stream's last byte.
    const QString console = Console();
    const qsizetype first = console.indexOf(QString::fromLatin1(stream.first(8)));
    ASSERT_GE(first, 0);
    const QString shown = console.mid(first).remove(QLatin1Char('\n'));
    const QString sent = QString::fromLatin1(stream).remove(QLatin1Char('\n')) + LoadText(203);
    const qsizetype differ = std::mismatch(shown.begin(), shown.end(), sent.begin(), sent.end()).second - sent.begin();
    EXPECT_EQ(differ, sent.size()) << "the console differs from the stream here: "
                                   << shown.mid(differ - 40, 200).toStdString();
    LetLateLinesCome();
    const QStringList alerts = Alerts();
    ASSERT_EQ(alerts.size(), 1) << alerts.join('\n').toStdString();
    EXPECT_TRUE(alerts[0].startsWith(LoadText(203)));
}

TEST_F(FaultsEndToEnd, TwoHundredOpenCloseCyclesLeaveNothingBehind)
{
    constexpr int kCycles = 200;
    const QString path = PortPath();
    // This window's first opening makes the port's wake-ups, kept for later openings.
    Open();
    OpenClose();
    const ProcessResources closed = Settled();
    MarkConsole();
    const int opened = Count(LoadText(253) + "("), closedLines = Count(LoadText(254) + "(");

    QElapsedTimer clock;
    clock.start();
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        const std::size_t probes = modem->receivedBytes().size();
        ASSERT_NO_FATAL_FAILURE(Open()) << cycle;
        // Every other cycle lets the handshake's probing reach the line before the close.
        if (cycle % 2 == 1) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return modem->receivedBytes().size() > probes; }, 3000)) << cycle;
        }
        OpenClose();
        QCoreApplication::processEvents();
    }
    const qint64 took = clock.elapsed();
    RecordProperty("cycles_ms", int(took));
    std::printf("%d open/close cycles: %lld ms\n", kCycles, static_cast<long long>(took));

    EXPECT_FALSE(window->modem().PortIsOpen());
    EXPECT_TRUE(QTest::qWaitFor([&] { return ProcessResources::Now() == closed; }, 3000))
        << ProcessResources::Now() << " after the cycles, with the window still there; " << closed << " before";
    std::printf("before the cycles: %d fds, %d threads; after: %d fds, %d threads\n", closed.fds, closed.threads,
                ProcessResources::Now().fds, ProcessResources::Now().threads);
    EXPECT_EQ(ProcessResources::FdOn(path), -1);
    EXPECT_EQ(Count(LoadText(253) + "(") - opened, kCycles);
    EXPECT_EQ(Count(LoadText(254) + "(") - closedLines, kCycles);
    EXPECT_TRUE(Alerts().isEmpty()) << Alerts().join('\n').toStdString();

    // The port and the worker still work: the modem comes on and is configured.
    ASSERT_NO_FATAL_FAILURE(EnterConfiguration());
    EXPECT_TRUE(Alerts().isEmpty()) << Alerts().join('\n').toStdString();
}

}  // namespace
