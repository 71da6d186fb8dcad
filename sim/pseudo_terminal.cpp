#include "sim/pseudo_terminal.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <system_error>
#include <termios.h>
#include <unistd.h>

namespace quillon::sim {

namespace {

[[noreturn]] void throwErrno(const char* what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

}  // namespace

PseudoTerminal::PseudoTerminal()
{
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master_ < 0)
        throwErrno("posix_openpt");
    char name[128];
    if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0 || ::ptsname_r(master_, name, sizeof name) != 0) {
        const int error = errno;
        ::close(master_);
        errno = error;
        throwErrno("pseudo-terminal set-up");
    }
    slavePath_ = name;

    // Termios set on the master apply to the slave: raw, so that bytes pass
    // unchanged both ways until the tool sets its own line settings.
    termios line{};
    if (::tcgetattr(master_, &line) == 0) {
        ::cfmakeraw(&line);
        line.c_cflag |= CLOCAL | CREAD;
        ::tcsetattr(master_, TCSANOW, &line);
    }

    // Open and close the slave once: from then on the master reports a
    // hang-up exactly while nobody holds the slave, which is how the
    // simulator tells whether the tool has the port open.
    const int slave = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (slave >= 0)
        ::close(slave);
}

PseudoTerminal::~PseudoTerminal()
{
    close();
}

bool PseudoTerminal::peerConnected()
{
    if (master_ < 0)
        return false;
    pollfd entry{master_, POLLIN, 0};
    const bool connected = ::poll(&entry, 1, 0) >= 0 && !(entry.revents & POLLHUP);
    if (connected_ && !connected)
        ::tcflush(master_, TCIOFLUSH);
    if (!connected_ && connected)
        ++openings_;
    connected_ = connected;
    return connected;
}

long PseudoTerminal::read(char* buffer, unsigned long capacity)
{
    if (master_ < 0)
        return -1;
    const ssize_t count = ::read(master_, buffer, capacity);
    if (count >= 0)
        return count;
    return (errno == EAGAIN || errno == EINTR) ? 0 : -1;
}

long PseudoTerminal::write(std::string_view bytes)
{
    if (master_ < 0)
        return -1;
    const ssize_t count = ::write(master_, bytes.data(), bytes.size());
    if (count >= 0)
        return count;
    return (errno == EAGAIN || errno == EINTR) ? 0 : -1;
}

void PseudoTerminal::close()
{
    if (master_ >= 0)
        ::close(master_);
    master_ = -1;
    connected_ = false;
}

}  // namespace quillon::sim
