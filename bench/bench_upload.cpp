// Firmware upload speed: an image through the simulated modem's loader, with the line paced at
// the baud rate in both directions (the simulator paces its answers, a relay between tool and
// simulator paces the tool's frames). Prints the time from the first frame to "Upgrade success"
// and the share of the line rate the frames reached. Each rate runs on the local line and again
// through a real port server (ser2net, rfc2217://) in front of the relay.
// Usage: bench_upload [KiB]   (default 1024; runs at 115200 and at 921600 baud)
#include "control/consolesink.h"
#include "control/modemcontrol.h"
#include "control/networknoticetext.h"
#include "settings/devicesettings.h"
#include "core/windowmessage.h"
#include "sim/modem_simulator.h"
#include "support/portserver.h"
#include "upgrade/firmwareframe.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <deque>
#include <memory>
#include <thread>

using namespace quillon;
using Clock = std::chrono::steady_clock;

namespace {

// Carries bytes between the tool's pseudo-terminal and the simulator's: the tool's at most one
// byte per byte time (10 bits at the baud rate), the simulator's as they come (it paces itself).
class PacedRelay {
public:
    PacedRelay(const std::string& modemPath, int baud) : byteTime(std::chrono::nanoseconds(10'000'000'000LL / baud))
    {
        tool = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
        modem = open(modemPath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
        if (tool < 0 || grantpt(tool) != 0 || unlockpt(tool) != 0 || modem < 0) {
            perror("relay");
            exit(2);
        }
        for (int fd : {tool, modem}) {
            termios tio{};
            tcgetattr(fd, &tio);
            cfmakeraw(&tio);
            tcsetattr(fd, TCSANOW, &tio);
        }
        thread = std::thread([this] { Run(); });
    }
    ~PacedRelay()
    {
        stopping = true;
        thread.join();
        close(tool);
        close(modem);
    }
    std::string ToolPath() const { return ptsname(tool); }

private:
    void Run()
    {
        char buffer[4096];
        while (!stopping) {
            const Clock::time_point now = Clock::now();
            if (const ssize_t n = read(tool, buffer, sizeof buffer); n > 0) {
                if (queue.empty())
                    headDue = now + byteTime;
                queue.insert(queue.end(), buffer, buffer + n);
            }
            if (const ssize_t n = read(modem, buffer, sizeof buffer); n > 0)
                WriteAll(tool, buffer, size_t(n));
            std::size_t due = 0;
            while (due < queue.size() && headDue + due * byteTime <= now)
                ++due;
            if (due > 0) {
                const std::string bytes(queue.begin(), queue.begin() + std::ptrdiff_t(due));
                WriteAll(modem, bytes.data(), bytes.size());
                queue.erase(queue.begin(), queue.begin() + std::ptrdiff_t(due));
                headDue += due * byteTime;
            }
            // Sleep until the next byte is due or something arrives.
            const auto wait = queue.empty() ? std::chrono::nanoseconds(std::chrono::milliseconds(1))
                                            : std::max(std::chrono::nanoseconds(0), headDue - Clock::now());
            timespec timeout{0, long(std::min<long long>(wait.count(), 1'000'000))};
            pollfd fds[] = {{tool, POLLIN, 0}, {modem, POLLIN, 0}};
            ppoll(fds, 2, &timeout, nullptr);
        }
    }
    static void WriteAll(int fd, const char* bytes, size_t count)
    {
        while (count > 0) {
            const ssize_t n = write(fd, bytes, count);
            if (n > 0) {
                bytes += n;
                count -= size_t(n);
            } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
                return;
            }
        }
    }

    std::chrono::nanoseconds byteTime;
    int tool = -1;
    int modem = -1;
    std::deque<char> queue;
    Clock::time_point headDue;
    std::atomic<bool> stopping{false};
    std::thread thread;
};

// Notes the first frame (it follows the greeting's "OK" at once) and the end of the transfer.
class TimingConsole : public ConsoleSink {
public:
    void AppendToConsole(int kind, const QByteArray& block) override
    {
        if (kind != WM_CONSOLE_TEXT && kind != WM_CONSOLE_STATUS)
            return;
        const QByteArray line = block.chopped(1);
        if (line == "OK") {
            clock.start();
        } else if (line.contains("Upgrade success")) {
            seconds = double(clock.nsecsElapsed()) / 1e9;
            QCoreApplication::quit();
        } else if (kind == WM_CONSOLE_STATUS && clock.isValid() && !IsNetworkNotice(line)) {
            fprintf(stderr, "%s\n", line.constData());
            QCoreApplication::quit();
        }
    }
    // A port server's notices (no RTS on its pseudo-terminal) may come during the transfer.
    bool IsNetworkNotice(const QByteArray& line) const
    {
        for (const NetworkNotice notice : kNetworkNotices)
            if (!server.isEmpty() && line == NetworkNoticeText(notice, server).toUtf8())
                return true;
        return false;
    }
    QElapsedTimer clock;
    double seconds = 0;
    QString server;  // host:port of a network port
};

bool Upload(const QString& path, qint64 bytes, int baud, bool networked)
{
    sim::ModemSimulator modem;
    modem.setLineRate(baud);
    PacedRelay relay(modem.portPath(), baud);
    std::unique_ptr<test::PortServer> server;
    QString port = QString::fromStdString(relay.ToolPath());
    if (networked) {
        server = std::make_unique<test::PortServer>(std::vector<test::ServedDevice>{{relay.ToolPath()}});
        if (!server->Problem().isEmpty()) {
            fprintf(stderr, "%s\n", qPrintable(server->Problem()));
            return false;
        }
        port = server->Url(0);
    }
    TimingConsole console;
    if (server)
        console.server = QStringLiteral("127.0.0.1:%1").arg(server->Port(0));
    DeviceSettings store;
    ModemControl control(store, {}, Language::English);
    control.SetConsole(&console);
    if (!control.OpenPort(port, baud)) {
        fprintf(stderr, "cannot open %s: %s\n", qPrintable(port), qPrintable(control.OpenFailureText(port)));
        return false;
    }
    control.EnterMode(WorkingMode::Upgrade);
    control.RequestUpgrade(path);
    modem.powerOn();
    const qint64 frames = FirmwareFrameCount(bytes);
    const double ideal = double(bytes + frames * 5 + 1) * 10 / baud;
    // This run's own limit: a timer left from an earlier run must not end this one.
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [] { QCoreApplication::quit(); });
    limit.start(int(ideal * 3000) + 10000);
    QCoreApplication::exec();
    control.ClosePort();
    const char* where = networked ? "rfc2217://" : "local     ";
    const bool whole = modem.firmwareImage().size() == size_t(bytes) && console.seconds > 0;
    if (!whole) {
        printf("%s %7d baud: transfer did not complete (%zu of %lld bytes)\n", where, baud,
               modem.firmwareImage().size(), static_cast<long long>(bytes));
        return false;
    }
    printf("%s %7d baud: %lld bytes in %lld frames, %.2f s (line time %.2f s): %.1f %% of the line rate\n", where,
           baud, static_cast<long long>(bytes), static_cast<long long>(frames), console.seconds, ideal,
           100 * ideal / console.seconds);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const qint64 bytes = (argc > 1 ? QByteArray(argv[1]).toLongLong() : 1024) * 1024;
    QTemporaryDir folder;
    const QString path = folder.filePath("image.bin");
    QFile file(path);
    if (bytes <= 0 || !file.open(QIODevice::WriteOnly)) {
        fprintf(stderr, "usage: bench_upload [KiB]\n");
        return 2;
    }
    QByteArray image(bytes, Qt::Uninitialized);
    for (qint64 i = 0; i < bytes; ++i)
        image[i] = char((i * 31 + i / 4093) & 0xFF);
    file.write(image);
    file.close();
    bool ok = true;
    for (const bool networked : {false, true})
        for (int baud : {115200, 921600})
            ok = Upload(path, bytes, baud, networked) && ok;
    return ok ? 0 : 1;
}
