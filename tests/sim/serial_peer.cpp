/*
 * Opens a port as an exclusive raw line and gathers everything that arrives in received_, which
 * grows until it is cleared. readFor() does all the reading: the waiting methods call it until
 * their deadline, and send() calls it when the line is full. An fd_ of -1 means closed, both after
 * a failed open and after close().
 */
#include "serial_peer.h"

#include <asm/termbits.h>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

SerialPeer::SerialPeer(const std::string& path)
{
    // Non-blocking mode is what ends the read loop in readFor(): an empty line returns an error at
    // once instead of waiting.
    fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0)
        return;
    // The steps stop at the first failure, and close() then sets fd_ to -1, so isOpen() reports a
    // port that is in use.
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0 || ::ioctl(fd_, TIOCEXCL) != 0 || !setLine(115200, 8, 'N', 1, true))
        close();
}

bool SerialPeer::setLine(int baud, int dataBits, char parity, int stopBits, bool raw)
{
    termios2 line{};
    if (::ioctl(fd_, TCGETS2, &line) != 0)
        return false;
    if (raw) {
        line.c_iflag = 0;
        line.c_oflag = 0;
        line.c_lflag = 0;
    } else {
        line.c_iflag = ICRNL;
        line.c_oflag = OPOST | ONLCR;
        line.c_lflag = ICANON | ISIG;  // no ECHO: the modem would hear its own words
    }
    const tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
    // dataBits must be 5 to 8, as it picks the table entry: 8 gives index 3, CS8. BOTHER makes the
    // kernel take the speed as a plain number from the two fields below.
    line.c_cflag = sizes[dataBits - 5] | CREAD | CLOCAL | BOTHER;
    if (parity != 'N')
        line.c_cflag |= PARENB | (parity == 'O' ? PARODD : 0);
    if (stopBits == 2)
        line.c_cflag |= CSTOPB;
    line.c_ispeed = line.c_ospeed = static_cast<unsigned>(baud);
    return ::ioctl(fd_, TCSETS2, &line) == 0;
}

SerialPeer::~SerialPeer()
{
    close();
}

void SerialPeer::close()
{
    // A pseudo-terminal keeps TIOCEXCL after its last close while the master
    // is open, so a tool without CAP_SYS_ADMIN must give it up to reopen.
    if (fd_ >= 0) {
        ::ioctl(fd_, TIOCNXCL);
        ::close(fd_);
    }
    fd_ = -1;
}

void SerialPeer::send(std::string_view bytes)
{
    // A write may take only part of the bytes; the rest stays in `bytes` for the next round.
    while (!bytes.empty() && fd_ >= 0) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written > 0)
            bytes.remove_prefix(static_cast<std::size_t>(written));
        else if (written < 0 && errno != EAGAIN && errno != EINTR)
            return;
        else
            readFor(Milliseconds(1));  // the line is full: let the modem's answers out
    }
}

bool SerialPeer::readFor(Milliseconds timeout)
{
    pollfd entry{fd_, POLLIN, 0};
    // A timeout or an interrupted poll is no hang-up; the caller's deadline decides whether to go
    // on.
    if (::poll(&entry, 1, static_cast<int>(timeout.count())) <= 0)
        return true;
    char buffer[4096];
    ssize_t count = 0;
    while ((count = ::read(fd_, buffer, sizeof buffer)) > 0)
        received_.append(buffer, static_cast<std::size_t>(count));
    // A count of -1 is the usual end, the line being empty; 0 is end of file. Bytes that came
    // before a hang-up are kept.
    return !(entry.revents & (POLLHUP | POLLERR)) && count != 0;
}

bool SerialPeer::waitUntil(const std::function<bool(const std::string&)>& done, Milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (!done(received_)) {
        // Rounding up turns a rest of 0.4 ms into 1; cut to 0, it would end the wait too early.
        const auto left = std::chrono::ceil<Milliseconds>(deadline - Clock::now());
        // The last read may have brought the text together with the hang-up, so the condition is
        // tested once more.
        if (left.count() <= 0 || !readFor(left))
            return done(received_);
    }
    return true;
}

bool SerialPeer::waitFor(std::string_view text, Milliseconds timeout)
{
    return waitUntil([text](const std::string& received) { return received.find(text) != std::string::npos; },
                     timeout);
}

bool SerialPeer::probeUntil(std::string_view probe, std::string_view text, Milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        send(probe);
        if (waitFor(text, Milliseconds(10)))
            return true;
    }
    return false;
}

bool SerialPeer::staysQuiet(Milliseconds span)
{
    const std::size_t before = received_.size();
    const auto deadline = Clock::now() + span;
    for (auto left = span; left.count() > 0; left = std::chrono::ceil<Milliseconds>(deadline - Clock::now()))
        readFor(left);
    return received_.size() == before;
}

bool SerialPeer::waitForHangUp(Milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    for (auto left = timeout; left.count() > 0; left = std::chrono::ceil<Milliseconds>(deadline - Clock::now())) {
        if (!readFor(left))
            return true;
    }
    return false;
}
