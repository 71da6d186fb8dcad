// CSerialPort against real pseudo-terminals: the test plays the device on the master side and the
// port's owner on the main thread.
#include "serial/cserialport.h"

#include "core/windowmessage.h"
#include "support/ptypair.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <asm/termbits.h>  // termios2; this file does without <termios.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/fsuid.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using quillon::CSerialPort;
using quillon::PortOpenError;
using quillon::PortOpenFailure;
using quillon::WindowMessage;
using quillon::WM_SERIAL_ERROR_BOX;
using quillon::WM_SERIAL_FAULT;
using quillon::WM_SERIAL_RX_BYTE;
using quillon::WM_SERIAL_RX_READY;
using quillon::test::PtyPair;

namespace {

// Generous for sanitizer builds; never reached when things work.
constexpr int kWaitMs = 20000;
// Bytes the counting data never holds: a notice carrying one says its chunk is stored.
constexpr char kFirstMarker = '\xFE';
constexpr char kEndMarker = '\xFF';

// Counts up from `start` and wraps at a prime, so a lost, doubled or misplaced byte shows.
QByteArray Counting(int size, int start = 0)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((start + i) % 251);
    return bytes;
}

QByteArray MarkedChunk(int size, int start, char marker)
{
    return Counting(size - 1, start) + marker;
}

testing::AssertionResult SameBytes(const QByteArray& actual, const QByteArray& expected)
{
    if (actual == expected)
        return testing::AssertionSuccess();
    const auto difference = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    return testing::AssertionFailure() << actual.size() << " bytes instead of " << expected.size()
                                       << ", first difference at " << (difference.first - actual.begin());
}

// Plays the port's owner: records every message and drains the way the real receive handler does.
class RecordingOwner : public QObject {
public:
    struct Notice {
        int message;
        quintptr wParam;
        qintptr lParam;
        QByteArray block;
        int source;
    };

    explicit RecordingOwner(CSerialPort& port) : port(port) {}

    std::vector<Notice> notices;
    QByteArray received;
    bool drainOnReady = true;
    // What the owner does next with a message, once recorded.
    std::function<void(const Notice&)> react;

    void drain(uint32_t maximum = UINT32_MAX)
    {
        char batch[8192];
        while (maximum > 0) {
            const uint32_t count = port.ReadFromPortBuf(std::min<uint32_t>(maximum, 8191), batch);
            if (count == 0)
                return;
            received.append(batch, count);
            maximum -= count;
        }
    }

    int count(int message) const
    {
        return int(std::count_if(notices.begin(), notices.end(), [&](const Notice& n) { return n.message == message; }));
    }

    const Notice* first(int message) const
    {
        auto found = std::find_if(notices.begin(), notices.end(), [&](const Notice& n) { return n.message == message; });
        return found == notices.end() ? nullptr : &*found;
    }

    bool carried(char byte) const
    {
        return std::any_of(notices.begin(), notices.end(), [&](const Notice& n) {
            return (n.message == WM_SERIAL_RX_BYTE || n.message == WM_SERIAL_RX_READY) && n.wParam == quint8(byte);
        });
    }

protected:
    bool event(QEvent* event) override
    {
        const auto* message = WindowMessage::From(event);
        if (!message)
            return QObject::event(event);
        const Notice notice{message->message(), message->wParam(), message->lParam(), message->block(),
                            message->source()};
        notices.push_back(notice);
        if (notice.message == WM_SERIAL_RX_READY && drainOnReady)
            drain();
        if (react)
            react(notice);
        return true;
    }

private:
    CSerialPort& port;
};

// A device, an owner and the port; the port goes first, so its monitor never outlives the owner.
struct Rig {
    explicit Rig(uint32_t receiveCapacity = CSerialPort::kBufferCapacity,
                 uint32_t writeCapacity = CSerialPort::kBufferCapacity)
        : port(receiveCapacity, writeCapacity)
    {
    }

    bool init(int baudRate = 115200) { return port.InitPort(&owner, device.slavePath(), baudRate); }

    bool open()
    {
        if (!init())
            return false;
        port.StartMonitor();
        return true;
    }

    bool receiveAll(qsizetype size)
    {
        return QTest::qWaitFor([&] {
            owner.drain();
            return owner.received.size() >= size;
        }, kWaitMs);
    }

    bool waitForNoticeCarrying(char byte)
    {
        return QTest::qWaitFor([&] { return owner.carried(byte); }, kWaitMs);
    }

    PtyPair device;
    RecordingOwner owner{port};
    CSerialPort port;
};

// The device sending from its own thread as fast as the line takes it, until done or stopped.
class DeviceSender {
public:
    DeviceSender(int masterFd, QByteArray bytes)
        : thread([masterFd, bytes = std::move(bytes)](std::stop_token stop) { Send(masterFd, bytes, stop); })
    {
    }

private:
    static void Send(int fd, const QByteArray& bytes, const std::stop_token& stop)
    {
        qsizetype done = 0;
        while (done < bytes.size() && !stop.stop_requested()) {
            const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
            if (written > 0) {
                done += written;
                continue;
            }
            pollfd line{fd, POLLOUT, 0};
            poll(&line, 1, 20);
        }
    }

    std::jthread thread;
};

// Collects the port's developer trace while it lives.
class TraceRecorder {
public:
    TraceRecorder()
    {
        std::lock_guard lock(mutex);
        lines.clear();
        previous = qInstallMessageHandler(Record);
        QLoggingCategory::setFilterRules(QStringLiteral("quillon.trace.debug=true"));
    }
    ~TraceRecorder()
    {
        QLoggingCategory::setFilterRules({});
        qInstallMessageHandler(previous);
    }
    TraceRecorder(const TraceRecorder&) = delete;
    TraceRecorder& operator=(const TraceRecorder&) = delete;

    bool contains(const QString& text) const
    {
        std::lock_guard lock(mutex);
        return std::any_of(lines.begin(), lines.end(), [&](const QString& line) { return line.contains(text); });
    }

    QString last(const QString& text) const
    {
        std::lock_guard lock(mutex);
        const auto found = std::find_if(lines.rbegin(), lines.rend(), [&](const QString& line) { return line.contains(text); });
        return found == lines.rend() ? QString() : *found;
    }

private:
    static void Record(QtMsgType, const QMessageLogContext& context, const QString& message)
    {
        if (qstrcmp(context.category, "quillon.trace") != 0)
            return;
        std::lock_guard lock(mutex);
        lines.append(message);
    }

    static inline std::mutex mutex;
    static inline QStringList lines;
    QtMessageHandler previous = nullptr;
};

// Files are opened with an unprivileged user's rights on this thread while it lives. Root keeps its
// other powers, so a test can still clean up afterwards.
class UnprivilegedFileAccess {
public:
    UnprivilegedFileAccess()
    {
        if (geteuid() == 0)
            setfsuid(kNobody);
    }
    ~UnprivilegedFileAccess()
    {
        if (geteuid() == 0)
            setfsuid(0);
    }
    UnprivilegedFileAccess(const UnprivilegedFileAccess&) = delete;
    UnprivilegedFileAccess& operator=(const UnprivilegedFileAccess&) = delete;

    bool active() const { return geteuid() != 0 || setfsuid(-1) == int(kNobody); }

private:
    static constexpr uid_t kNobody = 65534;
};

// Takes every descriptor the process may still have, but `spare`, while it lives. Nothing here
// may handle events meanwhile.
class DescriptorsUsedUp {
public:
    explicit DescriptorsUsedUp(int spare)
    {
        getrlimit(RLIMIT_NOFILE, &saved);
        rlimit lowered = saved;
        lowered.rlim_cur = std::min<rlim_t>(saved.rlim_cur, 4096);
        setrlimit(RLIMIT_NOFILE, &lowered);
        for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
            taken.push_back(fd);
        for (int i = 0; i < spare && !taken.empty(); ++i) {
            ::close(taken.back());
            taken.pop_back();
        }
    }
    ~DescriptorsUsedUp()
    {
        for (int fd : taken)
            ::close(fd);
        setrlimit(RLIMIT_NOFILE, &saved);
    }
    DescriptorsUsedUp(const DescriptorsUsedUp&) = delete;
    DescriptorsUsedUp& operator=(const DescriptorsUsedUp&) = delete;

private:
    rlimit saved{};
    std::vector<int> taken;
};

}  // namespace

namespace quillon {
void PrintTo(PortOpenError reason, std::ostream* out)
{
    static constexpr const char* kNames[] = {"None", "NotFound", "PermissionDenied", "Busy", "NoWakeups", "Other"};
    *out << kNames[int(reason)];
}

void PrintTo(const PortOpenFailure& failure, std::ostream* out)
{
    PrintTo(failure.reason, out);
    *out << " (" << std::strerror(failure.error) << ")";
}
}  // namespace quillon

TEST(SerialPort, OpensClosesAndReopens)
{
    Rig rig;
    ASSERT_TRUE(rig.open());
    EXPECT_TRUE(rig.port.IsOpen());
    EXPECT_EQ(rig.port.DevicePath(), rig.device.slavePath());
    const int firstNumber = rig.port.PortNumber();
    rig.device.write("Q");
    ASSERT_TRUE(rig.waitForNoticeCarrying('Q'));
    EXPECT_EQ(rig.owner.notices.front().message, WM_SERIAL_RX_BYTE);
    EXPECT_EQ(rig.owner.notices.front().lParam, firstNumber);
    rig.owner.drain();
    EXPECT_EQ(rig.owner.received, "Q");
    char batch[16] = "stale";
    EXPECT_EQ(rig.port.ReadFromPortBuf(15, batch), 0u);
    EXPECT_STREQ(batch, "");

    rig.port.ClosePort();
    EXPECT_FALSE(rig.port.IsOpen());
    std::strcpy(batch, "stale");
    EXPECT_EQ(rig.port.ReadFromPortBuf(15, batch), 0u);
    EXPECT_STREQ(batch, "");

    ASSERT_TRUE(rig.open());
    EXPECT_NE(rig.port.PortNumber(), firstNumber);
    rig.device.write("R");
    ASSERT_TRUE(rig.waitForNoticeCarrying('R'));
    EXPECT_EQ(rig.owner.notices.back().lParam, rig.port.PortNumber());
    rig.owner.drain();
    EXPECT_EQ(rig.owner.received, "QR");
    EXPECT_EQ(rig.owner.count(WM_SERIAL_ERROR_BOX), 0);
}

TEST(SerialPort, NoticeQueuedBeforeAReopenNamesTheOpeningItCameFrom)
{
    Rig rig;
    ASSERT_TRUE(rig.open());
    const int firstNumber = rig.port.PortNumber();
    rig.device.write("Q");
    // Waits without handling events, so the notice stays queued across the reopening.
    char batch[4] = "";
    for (int waited = 0; waited < kWaitMs && rig.port.ReadFromPortBuf(1, batch) == 0; ++waited)
        std::this_thread::sleep_for(1ms);
    ASSERT_STREQ(batch, "Q");
    rig.port.ClosePort();  // the monitor has posted its notice once it has ended
    ASSERT_TRUE(rig.open());
    ASSERT_NE(rig.port.PortNumber(), firstNumber);

    ASSERT_TRUE(rig.waitForNoticeCarrying('Q'));
    EXPECT_EQ(rig.owner.notices.front().source, firstNumber);
    EXPECT_EQ(rig.owner.notices.front().lParam, firstNumber);
}

TEST(SerialPort, MissingDeviceFailsWithoutBoxAndWritesFindThePortClosed)
{
    Rig rig;
    EXPECT_FALSE(rig.port.InitPort(&rig.owner, QStringLiteral("/dev/quillon-no-such-port"), 115200));
    EXPECT_FALSE(rig.port.IsOpen());
    rig.port.StartMonitor();
    rig.port.WriteToPortBuf("AT\r\n", 4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.owner.count(WM_SERIAL_FAULT) > 0; }, kWaitMs));
    ASSERT_EQ(rig.owner.notices.size(), 1u);
    EXPECT_EQ(rig.owner.notices.front().wParam, quintptr(quillon::FAULT_PORT_CLOSED));
    EXPECT_EQ(rig.owner.notices.front().source, rig.port.PortNumber());
}

TEST(SerialPort, SecondOpeningOfAHeldPortFails)
{
    Rig rig;
    ASSERT_TRUE(rig.open());
    CSerialPort intruder;
    RecordingOwner intruderOwner(intruder);
    EXPECT_FALSE(intruder.InitPort(&intruderOwner, rig.device.slavePath(), 115200));
    EXPECT_EQ(intruder.LastOpenError().reason, PortOpenError::Busy);
    EXPECT_TRUE(intruderOwner.notices.empty());

    rig.device.write("x");
    ASSERT_TRUE(rig.receiveAll(1));
    EXPECT_EQ(rig.owner.received, "x");
}

// What keeps the port from opening the pseudo-terminal.
enum class Obstacle { Missing, LockedByAnother, ExclusiveFlagOfAnother, NoPermission };

struct RefusalCase {
    const char* name;
    Obstacle obstacle;
    PortOpenFailure expected;
};

void PrintTo(const RefusalCase& c, std::ostream* out)
{
    *out << c.name;
}

class Refusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(Refusal, SaysWhyWithoutBoxAndOpensOnceTheObstacleIsGone)
{
    const RefusalCase& c = GetParam();
    Rig rig;
    const QByteArray slave = QFile::encodeName(rig.device.slavePath());
    QString path = rig.device.slavePath();
    int holder = -1;  // another program's opening
    std::optional<UnprivilegedFileAccess> unprivileged;
    switch (c.obstacle) {
    case Obstacle::Missing:
        path = QStringLiteral("/dev/quillon-no-such-port");
        break;
    case Obstacle::LockedByAnother:
        holder = ::open(slave.constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
        break;
    case Obstacle::ExclusiveFlagOfAnother:
        // Root opens such a line all the same; the port must still leave it alone.
        holder = ::open(slave.constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        ASSERT_EQ(ioctl(holder, TIOCEXCL), 0);
        break;
    case Obstacle::NoPermission:
        ASSERT_EQ(chmod(slave.constData(), 0), 0);
        unprivileged.emplace();
        if (!unprivileged->active())
            GTEST_SKIP() << "cannot drop file access rights here";
        break;
    }

    EXPECT_FALSE(rig.port.InitPort(&rig.owner, path, 115200));
    unprivileged.reset();
    EXPECT_EQ(rig.port.LastOpenError(), c.expected);
    EXPECT_FALSE(rig.port.IsOpen());
    QTest::qWait(20);
    EXPECT_TRUE(rig.owner.notices.empty());

    if (c.obstacle == Obstacle::ExclusiveFlagOfAnother) {
        int exclusive = 0;
        ASSERT_EQ(ioctl(holder, TIOCGEXCL, &exclusive), 0);
        EXPECT_EQ(exclusive, 1) << "the refused opening cleared the other program's flag";
        ioctl(holder, TIOCNXCL);  // a pseudo-terminal keeps the flag while its master lives
    }
    if (holder >= 0)
        ::close(holder);
    if (c.obstacle == Obstacle::NoPermission)
        chmod(slave.constData(), 0620);
    if (c.obstacle != Obstacle::Missing) {
        ASSERT_TRUE(rig.open());
        EXPECT_EQ(rig.port.LastOpenError(), PortOpenFailure{});
        rig.device.write("x");
        ASSERT_TRUE(rig.receiveAll(1));
    }
}

INSTANTIATE_TEST_SUITE_P(
    SerialPort, Refusal,
    testing::Values(RefusalCase{"NoSuchDevice", Obstacle::Missing, {PortOpenError::NotFound, ENOENT, {}, {}}},
                    RefusalCase{"LockedByAnotherProgram", Obstacle::LockedByAnother, {PortOpenError::Busy, EWOULDBLOCK, {}, {}}},
                    RefusalCase{"ExclusiveFlagOfAnotherProgram", Obstacle::ExclusiveFlagOfAnother,
                                {PortOpenError::Busy, EBUSY, {}, {}}},
                    RefusalCase{"NoPermission", Obstacle::NoPermission, {PortOpenError::PermissionDenied, EACCES, {}, {}}}),
    [](const auto& info) { return std::string(info.param.name); });

// How many of the three wake-ups the system could still create.
class WakeupsRefused : public testing::TestWithParam<int> {};

TEST_P(WakeupsRefused, PortRefusesToOpenAndOpensOnceTheyCanBeMade)
{
    Rig rig;
    {
        DescriptorsUsedUp full(GetParam());
        EXPECT_FALSE(rig.init());
        EXPECT_EQ(rig.port.LastOpenError(), (PortOpenFailure{PortOpenError::NoWakeups, EMFILE, {}, {}}));
        // A monitor without a shutdown wake-up could never be stopped: ClosePort would hang.
        rig.port.StartMonitor();
        rig.port.WriteToPortBuf("AT\r\n", 4);
        rig.port.ClosePort();
    }
    EXPECT_TRUE(rig.owner.notices.empty());
    ASSERT_TRUE(rig.open());
    rig.device.write("x");
    ASSERT_TRUE(rig.receiveAll(1));
    rig.port.WriteToPortBuf("AT\r\n", 4);
    EXPECT_EQ(rig.device.read(4, 5s), "AT\r\n");
}

INSTANTIATE_TEST_SUITE_P(SerialPort, WakeupsRefused, testing::Values(0, 1, 2),
                         [](const auto& info) { return "Spare" + std::to_string(info.param); });

class EveryBaudRate : public testing::TestWithParam<int> {};

TEST_P(EveryBaudRate, ReachesTheLineWithoutBox)
{
    Rig rig;
    // Opened before the port takes the line for itself, to read back what the port set.
    const int observer = ::open(rig.device.slavePath().toLocal8Bit().constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(observer, 0);
    const bool opened = rig.init(GetParam());
    termios2 line{};
    const int readBack = ioctl(observer, TCGETS2, &line);
    ::close(observer);

    ASSERT_TRUE(opened);
    EXPECT_TRUE(rig.owner.notices.empty()) << rig.owner.notices.front().block.constData();
    ASSERT_EQ(readBack, 0);
    EXPECT_EQ(line.c_ospeed, speed_t(GetParam()));
    EXPECT_EQ(line.c_ispeed, speed_t(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(SerialPort, EveryBaudRate,
                         testing::Values(110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 57600, 115200,
                                         230400, 380400, 460800, 921600),
                         [](const auto& info) { return "Baud" + std::to_string(info.param); });

TEST(SerialPort, DeviceBytesArriveInOrderWhileWeWrite)
{
    // Sending must not discard input the line holds: the modem may be talking meanwhile.
    Rig rig;
    ASSERT_TRUE(rig.open());
    const QByteArray stream = Counting(512 * 1024);
    const QByteArray command = "AT+SHOW\r\n";
    constexpr int kCommands = 20;
    int commandsSent = 0;
    DeviceSender sender(rig.device.masterFd(), stream);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        if (commandsSent < kCommands) {
            rig.port.WriteToPortBuf(command.constData(), uint32_t(command.size()));
            ++commandsSent;
        }
        rig.owner.drain();
        return commandsSent == kCommands && rig.owner.received.size() >= stream.size();
    }, kWaitMs));
    EXPECT_TRUE(SameBytes(rig.owner.received, stream));
    EXPECT_EQ(rig.device.read(kCommands * int(command.size()), 5s), command.repeated(kCommands));
}

TEST(SerialPort, BurstBeyondThresholdSwitchesToSentNotice)
{
    Rig rig;
    rig.owner.drainOnReady = false;  // drains only once the burst is in
    ASSERT_TRUE(rig.open());
    const QByteArray burst = MarkedChunk(5000, 0, kEndMarker);
    rig.device.write(burst);
    ASSERT_TRUE(rig.waitForNoticeCarrying(kEndMarker));
    const auto& notices = rig.owner.notices;
    EXPECT_EQ(notices.front().message, WM_SERIAL_RX_BYTE);   // the first read leaves at most 4096 unread
    EXPECT_EQ(notices.back().message, WM_SERIAL_RX_READY);   // the last leaves 5000
    for (const auto& notice : notices) {
        EXPECT_EQ(notice.lParam, rig.port.PortNumber());
        EXPECT_EQ(notice.source, rig.port.PortNumber());
    }
    rig.owner.drain();
    EXPECT_TRUE(SameBytes(rig.owner.received, burst));
}

struct CompactionCase {
    const char* name;
    int firstChunk;
    uint32_t drainedBetween;
    int secondChunk;
    bool moves;
};

void PrintTo(const CompactionCase& c, std::ostream* out)
{
    *out << c.name;
}

class Compaction : public testing::TestWithParam<CompactionCase> {};

TEST_P(Compaction, KeepsTheDataIntactNearTheEnd)
{
    // 1024 bytes: compaction starts once the write position passes 768.
    const CompactionCase& c = GetParam();
    TraceRecorder trace;
    Rig rig(1024);
    rig.owner.drainOnReady = false;
    ASSERT_TRUE(rig.open());
    const QByteArray first = MarkedChunk(c.firstChunk, 0, kFirstMarker);
    const QByteArray second = MarkedChunk(c.secondChunk, c.firstChunk, kEndMarker);
    rig.device.write(first);
    ASSERT_TRUE(rig.waitForNoticeCarrying(kFirstMarker));
    rig.owner.drain(c.drainedBetween);
    rig.device.write(second);
    ASSERT_TRUE(rig.waitForNoticeCarrying(kEndMarker));
    rig.owner.drain();
    EXPECT_TRUE(SameBytes(rig.owner.received, first + second));
    EXPECT_EQ(trace.contains(QStringLiteral("Move")), c.moves);
}

INSTANTIATE_TEST_SUITE_P(SerialPort, Compaction,
                         testing::Values(CompactionCase{"AllReadReturnsToTheStart", 800, 800, 100, false},
                                         CompactionCase{"UnreadMovesToTheStart", 600, 400, 300, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SerialPort, FullBufferLosesNothingOnceTheOwnerDrains)
{
    TraceRecorder trace;
    Rig rig(1024);
    rig.owner.drainOnReady = false;
    ASSERT_TRUE(rig.open());
    const QByteArray stream = Counting(5000);
    rig.device.write(stream);
    // Filled to the last byte: from here the monitor must leave the rest on the line.
    ASSERT_TRUE(QTest::qWaitFor([&] { return trace.contains(QStringLiteral("Recv too small 0,1024,1024")); }, kWaitMs));
    ASSERT_TRUE(rig.receiveAll(stream.size()));
    EXPECT_TRUE(SameBytes(rig.owner.received, stream));
}

TEST(SerialPort, WriteRequestThatWouldFillTheBufferIsDroppedWhole)
{
    Rig rig(CSerialPort::kBufferCapacity, 64);
    ASSERT_TRUE(rig.init());
    // No monitor yet, so nothing leaves the buffer and each request meets a known fill level.
    const QByteArray first(60, 'a');
    EXPECT_TRUE(rig.port.WriteToPortBuf(first.constData(), 60));
    EXPECT_FALSE(rig.port.WriteToPortBuf("bbbb", 4));  // would make 64
    EXPECT_TRUE(rig.port.WriteToPortBuf("ccc", 3));    // makes 63
    rig.port.StartMonitor();
    EXPECT_EQ(rig.device.read(63, 5s), first + "ccc");
    EXPECT_TRUE(rig.device.readAvailable().isEmpty());
}

TEST(SerialPort, WritesLargerThanTheLineTakesReachTheDeviceInOrder)
{
    Rig rig;
    ASSERT_TRUE(rig.open());
    const QByteArray first = Counting(512 * 1024);
    const QByteArray second = Counting(512 * 1024, 7);
    rig.port.WriteToPortBuf(first.constData(), uint32_t(first.size()));
    rig.port.WriteToPortBuf(second.constData(), uint32_t(second.size()));
    EXPECT_TRUE(SameBytes(rig.device.read(int(first.size() + second.size()), 20s), first + second));
}

TEST(SerialPort, ClosingDiscardsOutputTheLineHasNotTaken)
{
    // A real serial port would hold close() until such output had drained. On a pseudo-terminal the
    // part the far end has not taken in yet is what a discard drops.
    TraceRecorder trace;
    Rig rig;
    ASSERT_TRUE(rig.open());
    const QByteArray output = Counting(256 * 1024);
    rig.port.WriteToPortBuf(output.constData(), uint32_t(output.size()));
    const QString lineFull = QStringLiteral("CSerialPort::WriteChar,531:");
    ASSERT_TRUE(QTest::qWaitFor([&] { return trace.contains(lineFull); }, kWaitMs));
    rig.port.ClosePort();
    // The last time the line refused more, it had taken this much in all.
    const QString refusal = trace.last(lineFull);
    const int taken = refusal.section(QStringLiteral("sent "), 1).toInt();
    ASSERT_GT(taken, 0) << qPrintable(refusal);

    const QByteArray arrived = rig.device.readAvailable();
    EXPECT_LT(arrived.size(), taken);
    EXPECT_TRUE(SameBytes(arrived, output.left(arrived.size())));
}

double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Whether the owner closes the port on the fault, as the main window does, or leaves it open.
// Something that opens but is no serial line: its set-up fails and the owner closes the port on
// the error box, as the window and quillon-cli do. That box comes only once the opening has
// returned, and the close leaves no descriptor and no monitor behind.
struct NoLine {
    const char* name;
    std::function<QString(const QTemporaryDir&)> path;
};

void PrintTo(const NoLine& line, std::ostream* out)
{
    *out << line.name;
}

class SetupFails : public testing::TestWithParam<NoLine> {};

int ThreadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

TEST_P(SetupFails, TheBoxComesAfterTheOpeningAndTheCloseOnItLeavesNothing)
{
    QTemporaryDir folder;
    const QString path = GetParam().path(folder);
    Rig rig;
    rig.owner.react = [&](const RecordingOwner::Notice& notice) {
        if (notice.message == WM_SERIAL_ERROR_BOX)
            rig.port.ClosePort();
    };
    const int threadsBefore = ThreadCount();

    ASSERT_TRUE(rig.port.InitPort(&rig.owner, path, 115200));
    EXPECT_TRUE(rig.owner.notices.empty()) << "a box inside the opening";
    EXPECT_TRUE(rig.port.IsOpen());
    rig.port.StartMonitor();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.owner.count(WM_SERIAL_ERROR_BOX) > 0; }, kWaitMs));

    EXPECT_FALSE(rig.port.IsOpen());
    EXPECT_EQ(ThreadCount(), threadsBefore) << "a monitor outlived the close";
    EXPECT_STREQ(rig.port.FirstFault().call, "tcgetattr()");
    EXPECT_EQ(rig.port.FirstFault().error, ENOTTY);
    EXPECT_EQ(rig.owner.first(WM_SERIAL_ERROR_BOX)->source, rig.port.PortNumber());
    // Closed before the monitor was due: none starts.
    ASSERT_TRUE(rig.port.InitPort(&rig.owner, path, 115200));
    rig.port.ClosePort();
    rig.port.StartMonitor();
    EXPECT_EQ(ThreadCount(), threadsBefore);
}

INSTANTIATE_TEST_SUITE_P(
    SerialPort, SetupFails,
    testing::Values(NoLine{"DevNull", [](const QTemporaryDir&) { return QStringLiteral("/dev/null"); }},
                    NoLine{"RegularFile",
                           [](const QTemporaryDir& folder) {
                               QFile file(folder.filePath(QStringLiteral("modem")));
                               if (file.open(QIODevice::WriteOnly))
                                   file.write("AT\r\nOK\r\n");
                               return file.fileName();
                           }}),
    [](const auto& info) { return std::string(info.param.name); });

class Unplug : public testing::TestWithParam<bool> {};

TEST_P(Unplug, GivesOneFaultAtMostOneBoxAndClosePortReturns)
{
    const bool ownerCloses = GetParam();
    Rig rig;
    if (ownerCloses) {
        rig.owner.react = [&](const RecordingOwner::Notice& notice) {
            if (notice.message == WM_SERIAL_FAULT)
                rig.port.ClosePort();
        };
    }
    ASSERT_TRUE(rig.open());
    const QString path = rig.device.slavePath();
    rig.device.hangUp();
    if (ownerCloses) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !rig.port.IsOpen(); }, kWaitMs));
    } else {
        ASSERT_TRUE(QTest::qWaitFor([&] { return rig.owner.count(WM_SERIAL_ERROR_BOX) > 0; }, kWaitMs));
        rig.port.WriteToPortBuf("AT\r\n", 4);
    }
    // A monitor still watching the dead line would report again meanwhile, or spin.
    const double cpuBefore = ProcessCpuSeconds();
    QTest::qWait(300);
    EXPECT_LT(ProcessCpuSeconds() - cpuBefore, 0.15) << "busy loop after the unplug";
    rig.port.ClosePort();

    ASSERT_EQ(rig.owner.count(WM_SERIAL_FAULT), 1);
    const auto* fault = rig.owner.first(WM_SERIAL_FAULT);
    EXPECT_EQ(fault->wParam, quintptr(quillon::FAULT_COMM_EVENT));
    EXPECT_EQ(fault->lParam, EIO);
    EXPECT_EQ(fault->source, rig.port.PortNumber());
    EXPECT_LE(rig.owner.count(WM_SERIAL_ERROR_BOX), 1);
    if (const auto* box = rig.owner.first(WM_SERIAL_ERROR_BOX)) {
        EXPECT_EQ(box->source, rig.port.PortNumber());
        EXPECT_EQ(QString::fromUtf8(box->block),
                  QStringLiteral("WARNING:  poll() Failed with the following error: \n%1\nPort: %2\n")
                      .arg(QString::fromLocal8Bit(std::strerror(EIO)), path));
    }
}

INSTANTIATE_TEST_SUITE_P(SerialPort, Unplug, testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "OwnerCloses" : "OwnerWaits"); });

// Whether the owner drains while the burst arrives, or closes the port while it handles a sent
// notice, that is while the monitor waits for it.
class CloseDuringBurst : public testing::TestWithParam<bool> {};

TEST_P(CloseDuringBurst, Returns)
{
    const bool ownerDrains = GetParam();
    Rig rig;
    rig.owner.drainOnReady = ownerDrains;
    if (!ownerDrains) {
        rig.owner.react = [&](const RecordingOwner::Notice& notice) {
            if (notice.message == WM_SERIAL_RX_READY)
                rig.port.ClosePort();
        };
    }
    ASSERT_TRUE(rig.open());
    DeviceSender sender(rig.device.masterFd(), Counting(8 << 20));
    if (ownerDrains) {
        ASSERT_TRUE(rig.receiveAll(256 * 1024));
        rig.port.ClosePort();
    } else {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !rig.port.IsOpen(); }, kWaitMs));
    }
    EXPECT_FALSE(rig.port.IsOpen());
    QTest::qWait(50);  // notices queued before the close reach an owner whose port is closed
    char batch[16] = "stale";
    EXPECT_EQ(rig.port.ReadFromPortBuf(15, batch), 0u);
}

INSTANTIATE_TEST_SUITE_P(SerialPort, CloseDuringBurst, testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "OwnerDrains" : "OwnerInSentNotice"); });
