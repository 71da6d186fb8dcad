// Receive throughput of CSerialPort. A peer thread plays a device that sends a counting pattern as
// fast as the kernel takes it; the owner on the main thread drains as the main window does: RX_BYTE
// restarts a 100 ms quiet-line timer, RX_READY drains at once, at most 8191 bytes per batch.
// Usage: bench_receive [bytes]   (default 64 MiB)
#include "core/windowmessage.h"
#include "serial/cserialport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <thread>
#include <vector>

using quillon::CSerialPort;
using quillon::WindowMessage;

namespace {

constexpr int kPatternPeriod = 251;  // a prime: a lost or doubled byte shifts everything after it
constexpr uint32_t kBatch = 8191;
constexpr int kChunk = 64 * 1024;
constexpr int kStallSeconds = 5;

char PatternByte(qint64 index)
{
    return char(index % kPatternPeriod);
}

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The device: `total` pattern bytes into the pseudo-terminal master, blocking while the line is full.
void SendPattern(int master, qint64 total)
{
    std::vector<char> pattern(kChunk + kPatternPeriod);
    for (size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = PatternByte(qint64(i));
    for (qint64 sent = 0; sent < total;) {
        const char* from = pattern.data() + sent % kPatternPeriod;
        const ssize_t written = write(master, from, size_t(std::min<qint64>(kChunk, total - sent)));
        if (written < 0 && errno != EINTR) {
            perror("device write");
            return;
        }
        sent += std::max<ssize_t>(written, 0);
    }
}

class ReceivingOwner : public QObject {
public:
    ReceivingOwner(CSerialPort& port, qint64 expected) : port(port), expected(expected)
    {
        quietLine.setSingleShot(true);
        quietLine.setInterval(100);
        connect(&quietLine, &QTimer::timeout, this, [this] { ReceiveBatch(); });
    }

    qint64 received = 0;
    qint64 misplaced = 0;

protected:
    bool event(QEvent* event) override
    {
        const auto* message = dynamic_cast<const WindowMessage*>(event);
        if (!message)
            return QObject::event(event);
        switch (message->message()) {
        case quillon::WM_SERIAL_RX_BYTE:
            quietLine.start();
            break;
        case quillon::WM_SERIAL_RX_READY:
            ReceiveBatch();
            break;
        default:
            fprintf(stderr, "message 0x%x: %s\n", message->message(), message->block().constData());
        }
        return true;
    }

private:
    void ReceiveBatch()
    {
        quietLine.stop();
        char batch[kBatch + 1];
        const uint32_t count = port.ReadFromPortBuf(kBatch, batch);
        for (uint32_t i = 0; i < count; ++i)
            misplaced += batch[i] != PatternByte(received + i);
        received += count;
        if (received >= expected)
            QCoreApplication::quit();
    }

    CSerialPort& port;
    qint64 expected;
    QTimer quietLine;
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const qint64 total = argc > 1 ? QByteArray(argv[1]).toLongLong() : qint64(64) << 20;
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (total <= 0 || master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        fprintf(stderr, "usage: bench_receive [bytes]; needs a pseudo-terminal\n");
        return 2;
    }
    CSerialPort port;
    ReceivingOwner owner(port, total);
    if (!port.InitPort(&owner, QString::fromLocal8Bit(ptsname(master)), 921600)) {
        perror("open");
        return 2;
    }
    port.StartMonitor();

    // Gives up when nothing arrives for a while, so that a loss shows as a result, not a hang.
    qint64 lastSeen = -1;
    int quietSeconds = 0;
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        quietSeconds = owner.received == lastSeen ? quietSeconds + 1 : 0;
        lastSeen = owner.received;
        if (quietSeconds >= kStallSeconds)
            QCoreApplication::quit();
    });
    watchdog.start(1000);

    const double cpuBefore = CpuSeconds();
    QElapsedTimer clock;
    clock.start();
    std::thread device(SendPattern, master, total);
    app.exec();
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    const double cpu = CpuSeconds() - cpuBefore;
    port.ClosePort();
    const bool complete = owner.received == total;
    if (complete)
        device.join();
    else
        device.detach();  // blocked on a line nobody reads any more; ends with the process

    const double mebibytes = double(owner.received) / (1 << 20);
    printf("received %lld of %lld bytes in %.3f s: %.1f MiB/s, %.4f CPU s per MiB, every byte in order: %s\n",
           static_cast<long long>(owner.received), static_cast<long long>(total), seconds, mebibytes / seconds,
           cpu / std::max(mebibytes, 1e-9), complete && owner.misplaced == 0 ? "yes" : "no");
    return complete && owner.misplaced == 0 ? 0 : 1;
}
