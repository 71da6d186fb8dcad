/*
 * Plays the device end of a serial line through the master of a pseudo-terminal. The constructor
 * opens the pair and makes it raw; write and read then loop over a non-blocking descriptor, with
 * poll doing the waiting. They share `master`, which is -1 once hangUp has closed it.
 */
#include "support/ptypair.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace quillon::test {

PtyPair::PtyPair()
{
    // With O_NONBLOCK a full line gives EAGAIN instead of blocking, which the loops in write and
    // read count on.
    master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        throw std::runtime_error("no pseudo-terminal");
    path = QString::fromLocal8Bit(ptsname(master));
    // Raw line: bytes pass unchanged in both directions, even before the port configures it.
    termios tio{};
    tcgetattr(master, &tio);
    cfmakeraw(&tio);
    tcsetattr(master, TCSANOW, &tio);
}

PtyPair::~PtyPair()
{
    hangUp();
}

void PtyPair::write(const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(master, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            throw std::runtime_error("pty write failed");
        pollfd pfd{master, POLLOUT, 0};
        poll(&pfd, 1, 100);
    }
}

QByteArray PtyPair::read(int count, std::chrono::milliseconds timeout)
{
    QByteArray out;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    char chunk[4096];
    // Looks at least once, so a zero time-out takes what is already there.
    do {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd pfd{master, POLLIN, 0};
        // In a do-while, continue goes on to the loop condition, so a passed deadline still ends
        // the loop.
        if (poll(&pfd, 1, int(std::max<long long>(left.count(), 0))) <= 0)
            continue;
        ssize_t n = ::read(master, chunk, std::min(sizeof chunk, size_t(count - out.size())));
        if (n > 0)
            out.append(chunk, n);
        else if (n < 0 && errno != EAGAIN && errno != EINTR)
            break;
    } while (out.size() < count && std::chrono::steady_clock::now() < deadline);
    return out;
}

QByteArray PtyPair::readAvailable(std::chrono::milliseconds quiet)
{
    QByteArray out;
    for (;;) {
        // A round that brings less than 1 MiB lasts the whole `quiet` time; a round without bytes
        // ends the loop.
        QByteArray more = read(1 << 20, quiet);
        if (more.isEmpty())
            return out;
        out += more;
    }
}

void PtyPair::hangUp()
{
    if (master >= 0)
        ::close(master);
    // Makes a second call, such as the destructor's, a no-op.
    master = -1;
}

}  // namespace quillon::test
