#include "serial/cserialport.h"

#include "core/debugtrace.h"
#include "core/windowmessage.h"
#include "serial/networkportaddress.h"
#include "serial/termiosframing.h"

#include <QFile>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace {

// The kernel's termios2 as <asm/termbits.h> declares it. That header cannot sit beside <termios.h>,
// so the layout is written out here; TCGETS2 and TCSETS2 from <sys/ioctl.h> refer to it by name.
struct termios2 {
    tcflag_t c_iflag;
    tcflag_t c_oflag;
    tcflag_t c_cflag;
    tcflag_t c_lflag;
    cc_t c_line;
    cc_t c_cc[19];
    speed_t c_ispeed;
    speed_t c_ospeed;
};
static_assert(sizeof(termios2) == 44);

// BOTHER: the line speed is the number in c_ispeed/c_ospeed, not one of the Bnnn codes.
constexpr tcflag_t kSpeedInFields = 0010000;

constexpr const char* kSetAttributes = "tcsetattr()";

// One read takes at most this much, so that a burst is noticed (and compacted) in steps.
constexpr uint32_t kReadChunk = 4096;

enum PollSlot { kShutdownSlot, kDeviceSlot, kWriteSlot, kRoomSlot, kSlotCount };

std::atomic<int> openings{0};

// Gives the calling thread the best nice value it may have: -20 with privilege, else what
// RLIMIT_NICE allows. Refusal leaves it as it was.
void RaiseThreadPriority()
{
    const auto thread = static_cast<id_t>(gettid());
    if (setpriority(PRIO_PROCESS, thread, -20) == 0)
        return;
    rlimit limit{};
    if (getrlimit(RLIMIT_NICE, &limit) == 0 && limit.rlim_cur > 20)
        setpriority(PRIO_PROCESS, thread, 20 - static_cast<int>(std::min<rlim_t>(limit.rlim_cur, 40)));
}

quillon::PortOpenFailure Refusal(int error)
{
    return {quillon::ClassifyOpenError(error), error, {}, {}};
}

// The open device, or -1 when it cannot be opened or another program holds it (`failure` says why).
int OpenExclusive(const QString& path, quillon::PortOpenFailure& failure)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        failure = Refusal(errno);
        return -1;
    }
    // Root opens a line another program holds with the exclusive flag, where anyone else gets
    // EBUSY. It is that program's line all the same.
    if (int exclusive = 0; ioctl(fd, TIOCGEXCL, &exclusive) == 0 && exclusive != 0) {
        failure = Refusal(EBUSY);
        ::close(fd);
        return -1;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        failure = Refusal(errno);
        ::close(fd);
        return -1;
    }
    // Keeps unprivileged programs from opening the line behind us; failing (not a terminal) is
    // reported by the configuration that follows.
    ioctl(fd, TIOCEXCL);
    return fd;
}

void MakeRaw(termios& line, const quillon::LineFraming& framing)
{
    cfmakeraw(&line);
    quillon::SetFraming(line, framing);
    line.c_cflag |= CREAD | CLOCAL;
    // A read returns what has come; with O_NONBLOCK an empty line gives EAGAIN, and 0 means hang-up.
    line.c_cc[VMIN] = 1;
    line.c_cc[VTIME] = 0;
}

// Null on success, else the name of the failed call (errno tells why).
const char* ApplyBaudRate(int fd, int baudRate)
{
    termios2 line{};
    if (ioctl(fd, TCGETS2, &line) != 0)
        return "ioctl(TCGETS2)";
    line.c_cflag &= ~(CBAUD | CIBAUD);  // no input speed code: input follows output
    line.c_cflag |= kSpeedInFields;
    line.c_ispeed = static_cast<speed_t>(baudRate);
    line.c_ospeed = static_cast<speed_t>(baudRate);
    if (ioctl(fd, TCSETS2, &line) != 0)
        return "ioctl(TCSETS2)";
    return nullptr;
}

// A pseudo-terminal has no modem lines and answers ENOTTY or EINVAL; that is no failure.
bool RaiseRts(int fd)
{
    int rts = TIOCM_RTS;
    return ioctl(fd, TIOCMBIS, &rts) == 0 || errno == ENOTTY || errno == EINVAL;
}

}  // namespace

namespace quillon {

CSerialPort::CSerialPort(uint32_t receiveBytes, uint32_t writeBytes)
    : writeCapacity(writeBytes), receiveCapacity(receiveBytes)
{
}

CSerialPort::~CSerialPort()
{
    ClosePort();
}

bool CSerialPort::InitPort(QObject* newOwner, const QString& path, int baudRate, const LineFraming& asked)
{
    ClosePort();
    owner = newOwner;
    framing = asked;
    baud = baudRate;
    gate = std::make_shared<SendGate>();
    portNumber = ++openings;
    deviceLost = false;
    openFailure = {};
    {
        std::lock_guard lock(portLock);
        devicePath = path;
        fault = {};
    }
    if (!CreateWakeups()) {
        openFailure = {PortOpenError::NoWakeups, errno, {}, {}};
        return false;
    }
    AllocateBuffers();
    if (NetworkPortAddress::IsNetworkPortName(path))
        return OpenNetwork(path, baudRate);

    const int fd = OpenExclusive(path, openFailure);
    if (fd < 0)
        return false;
    const char* failedCall = ConfigureLine(fd, baudRate, framing);
    const int setupError = errno;
    // A line that takes none of the asked changes fails the call with EINVAL (a pseudo-terminal
    // asked for 8E1 when it holds 8N1); one that takes some of them keeps the others quietly.
    const bool maybeRefused = failedCall == kSetAttributes && setupError == EINVAL;
    if ((!failedCall || maybeRefused) && !FramingTaken(fd))
        return false;
    tcflush(fd, TCIOFLUSH);  // an opening starts with empty queues
    {
        std::lock_guard lock(portLock);
        device = fd;
    }
    // Sent, the box would reach an owner that closes the port on it in the middle of this opening.
    if (failedCall) {
        RecordFault(failedCall, setupError);
        PostMessage(owner, WM_SERIAL_ERROR_BOX, 0, 0, CommErrorText(failedCall, setupError), portNumber);
    }
    return true;
}

// The connection sets its line itself; what it has to say on opening reaches the owner as notices.
bool CSerialPort::OpenNetwork(const QString& url, int baudRate)
{
    const std::optional<NetworkPortAddress> address = NetworkPortAddress::Parse(url);
    if (!address) {
        openFailure = {PortOpenError::BadAddress, 0, {}, {}};
        return false;
    }
    const QByteArray server = address->HostPort().toUtf8();
    auto notify = [to = owner, number = portNumber, server](NetworkNotice notice) {
        PostMessage(to, WM_SERIAL_NOTICE, quintptr(notice), 0, server, number);
    };
    std::unique_ptr<NetworkLine> line =
        NetworkLine::Open(*address, baudRate, framing, connectTime, notify, openFailure);
    if (!line)
        return false;
    std::lock_guard lock(portLock);
    device = line->Fd();
    network = std::move(line);
    return true;
}

// A device may keep other values than it was given without failing the call. Such an opening is
// refused (and the device closed): the modem would see garbled characters.
bool CSerialPort::FramingTaken(int fd)
{
    termios line{};
    if (tcgetattr(fd, &line) != 0)
        return true;  // set a moment ago; the line's calls tell of a device gone
    const LineFraming held = FramingOf(line);
    if (held == framing)
        return true;
    openFailure = {PortOpenError::FramingRefused, 0, {}, held};
    ioctl(fd, TIOCNXCL);
    ::close(fd);
    return false;
}

// Raw at the requested speed and framing, RTS up. The first step that fails is returned (errno
// tells why) and the rest skipped; the device stays open all the same.
const char* CSerialPort::ConfigureLine(int fd, int baudRate, const LineFraming& framing)
{
    termios line{};
    if (tcgetattr(fd, &line) != 0)
        return "tcgetattr()";
    DebugTrace("%s,%d: %d,%d,%d,%d, %08x", "CSerialPort::InitPort", 208, (line.c_cflag & CRTSCTS) != 0,
               (line.c_iflag & IXON) != 0, (line.c_iflag & IXOFF) != 0, (line.c_cflag & CLOCAL) != 0,
               line.c_cflag);
    MakeRaw(line, framing);
    if (tcsetattr(fd, TCSANOW, &line) != 0)
        return kSetAttributes;
    if (const char* failedCall = ApplyBaudRate(fd, baudRate))
        return failedCall;
    if (!RaiseRts(fd))
        return "ioctl(TIOCMBIS)";
    return nullptr;
}

// Kept from one opening to the next; an opening retries those the system refused before.
bool CSerialPort::CreateWakeups()
{
    return shutdownEvent.Create() && writeEvent.Create() && roomEvent.Create();
}

bool CSerialPort::WakeupsReady() const
{
    return shutdownEvent.IsValid() && writeEvent.IsValid() && roomEvent.IsValid();
}

void CSerialPort::AllocateBuffers()
{
    {
        std::lock_guard lock(writeLock);
        writeBuffer = std::make_unique_for_overwrite<char[]>(writeCapacity);
        writeBuffer[0] = '\0';
        pendingWrite = 0;
        unwritten = 0;
    }
    std::lock_guard lock(receiveLock);
    receiveBuffer = std::make_unique_for_overwrite<char[]>(receiveCapacity);
    readPos = 0;
    writePos = 0;
    waitingForRoom = false;
}

// False once a ClosePort released them, also one the owner ran in the middle of the opening.
bool CSerialPort::BuffersReady()
{
    std::lock_guard lock(receiveLock);
    return receiveBuffer != nullptr;
}

void CSerialPort::StartMonitor()
{
    if (!monitorThread && WakeupsReady() && BuffersReady())
        monitorThread = std::make_unique<std::thread>(PortMonitor, this);
}

// Does not process the owner's messages: closing the gate releases a monitor that waits for the
// owner, and messages still queued are handled later (the owner checks IsOpen()).
void CSerialPort::ClosePort()
{
    if (gate)
        gate->close();
    StopMonitor();
    CloseDevice();
    ReleaseBuffers();
}

void CSerialPort::StopMonitor()
{
    if (!monitorThread)
        return;
    shutdownEvent.Signal();
    monitorThread->join();
    monitorThread.reset();
    shutdownEvent.Reset();
}

void CSerialPort::CloseDevice()
{
    std::lock_guard lock(portLock);
    if (network) {
        network.reset();  // closes `device` with the connection
    } else if (device >= 0) {
        // Output the line has not taken would hold close() for the driver's closing wait, 30 s by
        // default on a real serial port.
        tcflush(device, TCOFLUSH);
        // A pseudo-terminal keeps the exclusive flag while its other end stays open, which would
        // lock an unprivileged user out of reopening it.
        ioctl(device, TIOCNXCL);
        ::close(device);
    }
    device = -1;
}

void CSerialPort::ReleaseBuffers()
{
    {
        std::lock_guard lock(writeLock);
        writeBuffer.reset();
        pendingWrite = 0;
        unwritten = 0;
    }
    {
        std::lock_guard lock(receiveLock);
        receiveBuffer.reset();
        readPos = 0;
        writePos = 0;
        waitingForRoom = false;
    }
    unsentWrite.clear();
    unsentOffset = 0;
    writeEvent.Reset();
    roomEvent.Reset();
}

bool CSerialPort::IsOpen() const
{
    std::lock_guard lock(portLock);
    return device >= 0;
}

QString CSerialPort::DevicePath() const
{
    std::lock_guard lock(portLock);
    return devicePath;
}

PortFault CSerialPort::FirstFault() const
{
    std::lock_guard lock(portLock);
    return fault;
}

void CSerialPort::PortMonitor(CSerialPort* port)
{
    RaiseThreadPriority();
    while (port->MonitorPass()) {
    }
}

// One wake-up of the monitor; false when it is to end. Shutdown goes before received data,
// received data before writing. Once the device is lost only the shutdown is watched.
bool CSerialPort::MonitorPass()
{
    std::array<pollfd, kSlotCount> watched{};
    for (pollfd& slot : watched)
        slot.fd = -1;
    watched[kShutdownSlot] = {shutdownEvent.Fd(), POLLIN, 0};
    if (!deviceLost) {
        const bool readable = !ReceiveRoomAwaited();
        const bool writing = unsentOffset < unsentWrite.size();
        watched[kDeviceSlot] = {device, static_cast<short>((readable ? POLLIN : 0) | (writing ? POLLOUT : 0)), 0};
        watched[kWriteSlot] = {writeEvent.Fd(), POLLIN, 0};
        watched[kRoomSlot] = {roomEvent.Fd(), POLLIN, 0};
    }
    if (poll(watched.data(), watched.size(), -1) < 0) {
        if (errno == EINTR)
            return true;
        ReportDeviceLost("poll()", errno);
        return false;
    }
    if (watched[kShutdownSlot].revents)
        return false;
    if (watched[kRoomSlot].revents)
        roomEvent.Reset();
    const short deviceEvents = watched[kDeviceSlot].revents;
    if (deviceEvents & (POLLHUP | POLLERR | POLLNVAL)) {
        ReportDeviceLost("poll()", EIO);
        return true;
    }
    if (deviceEvents & POLLIN)
        ReceiveChar();
    if (watched[kWriteSlot].revents) {
        writeEvent.Reset();
        WriteChar();
    } else if (deviceEvents & POLLOUT) {
        WriteChar();
    }
    return true;
}

bool CSerialPort::ReceiveRoomAwaited()
{
    std::lock_guard lock(receiveLock);
    return waitingForRoom;
}

void CSerialPort::ReceiveChar()
{
    const std::span<char> room = ReceiveRoom();
    if (room.empty())
        return;  // full: ReadFromPortBuf wakes the monitor once the owner has made room
    const ssize_t count = ::read(device, room.data(), room.size());
    const int readError = errno;
    if (count < 0 && (readError == EAGAIN || readError == EINTR))
        return;
    if (count <= 0) {
        ReportDeviceLost("read()", count < 0 ? readError : EIO);
        return;
    }
    NotifyReceived(static_cast<unsigned char>(room[count - 1]), StoreReceived(static_cast<uint32_t>(count)));
}

// Where the next read may store; empty when the owner must drain first. Only the monitor moves
// writePos or the data, so the read itself needs no lock.
std::span<char> CSerialPort::ReceiveRoom()
{
    std::lock_guard lock(receiveLock);
    CompactNearEnd();  // the owner may have drained since the last read
    const uint32_t room = std::min(receiveCapacity - writePos, kReadChunk);
    waitingForRoom = room == 0;
    return {receiveBuffer.get() + writePos, room};
}

CSerialPort::Positions CSerialPort::StoreReceived(uint32_t count)
{
    std::lock_guard lock(receiveLock);
    writePos += count;
    CompactNearEnd();
    return {readPos, writePos};
}

// With receiveLock held. The buffer is linear; near its end the unread bytes go back to the start.
void CSerialPort::CompactNearEnd()
{
    if (writePos <= receiveCapacity - kEndReserve)
        return;
    if (writePos == readPos) {
        readPos = 0;
        writePos = 0;
        return;
    }
    if (readPos == 0)
        return;
    DebugTrace("%s,%d: Move %d/%d", "CSerialPort::ReceiveChar", 687, readPos, writePos);
    std::memmove(receiveBuffer.get(), receiveBuffer.get() + readPos, writePos - readPos);
    writePos -= readPos;
    readPos = 0;
}

// Posted while the owner can batch at leisure; sent (the monitor waits for the owner to drain)
// when much is unread or the end of the buffer is near. No lock is held here.
void CSerialPort::NotifyReceived(unsigned char lastByte, Positions at)
{
    if (at.writePos > receiveCapacity - kEndReserve) {
        DebugTrace("%s,%d: Recv too small %d,%d,%d", "CSerialPort::ReceiveChar", 696, at.readPos, at.writePos,
                   receiveCapacity);
        SendMessage(owner, WM_SERIAL_RX_READY, lastByte, portNumber, {}, gate, portNumber);
    } else if (at.writePos - at.readPos > kReadyThreshold) {
        DebugTrace("%s,%d: Recv enough %d,%d,%d", "CSerialPort::ReceiveChar", 699, at.readPos, at.writePos,
                   receiveCapacity);
        SendMessage(owner, WM_SERIAL_RX_READY, lastByte, portNumber, {}, gate, portNumber);
    } else {
        PostMessage(owner, WM_SERIAL_RX_BYTE, lastByte, portNumber, {}, portNumber);
    }
}

// Writes what is queued without blocking; what the line does not take now goes on POLLOUT, so a
// slow line never holds up the shutdown. Input is left alone: the modem may be talking meanwhile.
void CSerialPort::WriteChar()
{
    if (deviceLost)
        return;
    if (device < 0) {
        PostMessage(owner, WM_SERIAL_FAULT, FAULT_PORT_CLOSED, 0, {}, portNumber);
        return;
    }
    while (TakeNextWrite()) {
        const char* bytes = unsentWrite.constData() + unsentOffset;
        const auto count = static_cast<size_t>(unsentWrite.size() - unsentOffset);
        // A network line's socket whose far end is gone must not raise SIGPIPE.
        const ssize_t sent = network ? ::send(device, bytes, count, MSG_NOSIGNAL) : ::write(device, bytes, count);
        const int writeError = errno;
        if (sent > 0) {
            unsentOffset += sent;
            unwritten -= sent;
            continue;
        }
        if (sent < 0 && writeError == EINTR)
            continue;
        if (sent == 0 || writeError == EAGAIN) {
            DebugTrace("%s,%d: error %d, sent %d", "CSerialPort::WriteChar", 531, writeError,
                       static_cast<int>(unsentOffset));
            return;
        }
        if (writeError == EIO || writeError == ENXIO || writeError == ENODEV || writeError == EPIPE) {
            // The line went away between poll and write: an unplug, not a write error.
            ReportDeviceLost("write()", writeError);
            return;
        }
        unwritten -= unsentWrite.size() - unsentOffset;
        unsentWrite.clear();
        unsentOffset = 0;
        ShowCommError("write()", writeError);
        PostMessage(owner, WM_SERIAL_FAULT, FAULT_WRITE, 0, {}, portNumber);
        return;
    }
}

// Takes the queued bytes once the previous batch is out; false when nothing is left to send.
bool CSerialPort::TakeNextWrite()
{
    if (unsentOffset < unsentWrite.size())
        return true;
    unsentWrite.clear();
    unsentOffset = 0;
    std::lock_guard lock(writeLock);
    if (pendingWrite == 0)
        return false;
    unsentWrite = QByteArray(writeBuffer.get(), pendingWrite);
    pendingWrite = 0;
    DebugTrace("%s,%d: (%d)", "CSerialPort::WriteChar", 519, static_cast<int>(unsentWrite.size()));
    return true;
}

// The device went away (adapter unplugged, far end of a pseudo-terminal closed). The owner hears
// of it once and closes the port; until then the monitor waits for the shutdown only.
void CSerialPort::ReportDeviceLost(const char* call, int error)
{
    deviceLost = true;
    unsentWrite.clear();
    unsentOffset = 0;
    RecordFault(call, error, network ? network->LostText() : QString());  // before the fault notice, whose handler may ask for it
    PostMessage(owner, WM_SERIAL_FAULT, FAULT_COMM_EVENT, error, {}, portNumber);
    ShowCommError(call, error);
}

// The owner shows the box on its thread; a monitor waits until it is closed or the port closes.
void CSerialPort::ShowCommError(const char* call, int error)
{
    RecordFault(call, error);
    SendMessage(owner, WM_SERIAL_ERROR_BOX, 0, 0, CommErrorText(call, error), gate, portNumber);
}

void CSerialPort::RecordFault(const char* call, int error, const QString& text)
{
    std::lock_guard lock(portLock);
    if (!fault.call)
        fault = {call, error, text};
}

QByteArray CSerialPort::CommErrorText(const char* call, int error) const
{
    if (const QString lost = network ? network->LostText() : QString(); !lost.isEmpty())
        return QString::asprintf("WARNING:  %s\nPort: %s\n", qUtf8Printable(lost), qUtf8Printable(devicePath)).toUtf8();
    return QString::asprintf("WARNING:  %s Failed with the following error: \n%s\nPort: %s\n", call,
                             std::strerror(error), qUtf8Printable(devicePath))
        .toUtf8();
}

bool CSerialPort::WriteToPortBuf(const char* bytes, uint32_t count)
{
    {
        std::lock_guard lock(writeLock);
        if (!writeBuffer || uint64_t{pendingWrite} + count >= writeCapacity) {
            DebugTrace("%s,%d: Write buf len error", "CSerialPort::WriteToPortBuf", 779);
            return false;
        }
        std::memcpy(writeBuffer.get() + pendingWrite, bytes, count);
        pendingWrite += count;
        unwritten += count;
        writeBuffer[pendingWrite] = '\0';
        DebugTrace("%s,%d: (%d)", "CSerialPort::WriteToPortBuf", 789, pendingWrite);
    }
    writeEvent.Signal();
    return true;
}

int64_t CSerialPort::UnwrittenBytes() const
{
    int64_t queued = unwritten;
    std::lock_guard lock(portLock);
    if (device < 0)
        return 0;
    // A network line's socket has no driver queue of its own here.
    if (int driverQueue = 0; !network && ioctl(device, TIOCOUTQ, &driverQueue) == 0)
        queued += driverQueue;
    return queued;
}

uint32_t CSerialPort::ReadFromPortBuf(uint32_t maximum, char* destination)
{
    std::lock_guard lock(receiveLock);
    const uint32_t count = receiveBuffer ? std::min(maximum, writePos - readPos) : 0;
    if (count > 0)
        std::memcpy(destination, receiveBuffer.get() + readPos, count);
    readPos += count;
    destination[count] = '\0';
    if (count > 0 && waitingForRoom) {
        waitingForRoom = false;
        roomEvent.Signal();
    }
    return count;
}

}  // namespace quillon
