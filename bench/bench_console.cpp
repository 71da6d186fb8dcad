// Cost of the output console. First it appends 8 KiB received batches, as characters and as hex
// with time stamps, to a console that already holds about 1 MiB and about 50 MiB of earlier
// output (the line cap keeps the newest lines), and prints the cost per batch for each size.
// Then it sends 192 MiB of characters in 4 KiB batches of one continuous stream, once for each way
// a device ends its lines (LF, CR alone, no line end at all), enough to reach the line cap with
// each, and prints the cost per batch of each 16 MiB and the last slice's over the first's. Then
// it streams 1 MiB/s through a pseudo-terminal into the main window in hex with time stamps and
// checks that the display keeps up. Prints the process's peak memory at the end.
// Usage: bench_console [stream seconds] [append|lineends|stream]
//        (default 10 seconds and every part; runs on the offscreen platform)
#include "app/cquillondlg.h"
#include "core/windowmessage.h"
#include "terminal/largeblocks.h"
#include "terminal/outputconsole.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTimer>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <thread>

using namespace quillon;

namespace {

constexpr int kBatchBytes = 8192;
constexpr int kMeasuredBatches = 200;

QByteArray TextBatch(QRandomGenerator& random)
{
    QByteArray batch(kBatchBytes, '\0');
    for (int i = 0; i < kBatchBytes; ++i)
        batch[i] = i % 64 == 63 ? '\n' : char('!' + random.bounded(94));
    return batch;
}

QByteArray BinaryBatch(QRandomGenerator& random)
{
    QByteArray batch(kBatchBytes, '\0');
    random.fillRange(reinterpret_cast<quint32*>(batch.data()), kBatchBytes / 4);
    return batch;
}

// A batch of printable text whose lines end in LF or in CR alone, or that holds no line end at all.
// Printable, so that the cost measured is the console's and not the shaping of random glyphs, whose
// fallback fonts make binary bytes cost from a third to three times as much from one MiB to the next.
enum class LineEnds { Lf, CrOnly, None };

QByteArray LineEndBatch(QRandomGenerator& random, LineEnds ends, int size)
{
    const char lineEnd = ends == LineEnds::Lf ? '\n' : '\r';
    QByteArray batch(size, '\0');
    for (int i = 0; i < size; ++i)
        batch[i] = ends != LineEnds::None && i % 64 == 63 ? lineEnd : char('!' + random.bounded(94));
    return batch;
}

struct Fixture {
    quint32 tick = 1000;
    OutputConsole console;

    Fixture() : console(nullptr, Clock())
    {
        console.SetTimeDisplayRule([] { return true; });
        console.resize(800, 600);
        console.show();
    }
    ConsoleClock Clock()
    {
        ConsoleClock clock = ConsoleClock::System();
        clock.tick = [this] { return tick; };
        return clock;
    }
    // One batch as the receive handler delivers it during a continuous stream: a new burst now
    // and then, otherwise a continuation.
    void Append(int kind, const QByteArray& batch, int index, bool bursts = true)
    {
        tick += bursts && index % 10 == 0 ? 200 : 20;
        console.AppendToConsole(kind, batch);
        QCoreApplication::processEvents();
    }
    // Lets the hold time pass, then shows what the console holds back; the nanoseconds that took.
    qint64 ShowWhatIsHeld()
    {
        std::this_thread::sleep_for(OutputConsole::kHoldTime + std::chrono::milliseconds(10));
        QElapsedTimer timer;
        timer.start();
        QCoreApplication::processEvents();
        return timer.nsecsElapsed();
    }
};

int LongestLine(const OutputConsole& console)
{
    int longest = 0;
    for (QTextBlock block = console.document()->begin(); block.isValid(); block = block.next())
        longest = std::max(longest, block.length() - 1);
    return longest;
}

// Fills the console with `outputBytes` of earlier output, then times batches. Microseconds per batch.
double CostPerBatch(int kind, qint64 outputBytes)
{
    Fixture fixture;
    QRandomGenerator random(7);
    const auto batch = [&] { return kind == WM_CONSOLE_HEX ? BinaryBatch(random) : TextBatch(random); };
    const qint64 outputPerBatch = kind == WM_CONSOLE_HEX ? kBatchBytes / 16 * 82 : kBatchBytes + kBatchBytes / 64 * 5;
    for (qint64 shown = 0, i = 0; shown < outputBytes; shown += outputPerBatch, ++i)
        fixture.Append(kind, batch(), int(i));
    fixture.ShowWhatIsHeld();
    const int lines = fixture.console.document()->blockCount();
    QElapsedTimer timer;
    qint64 nanoseconds = 0;
    for (int i = 0; i < kMeasuredBatches; ++i) {
        const QByteArray next = batch();
        timer.start();
        fixture.Append(kind, next, i);
        nanoseconds += timer.nsecsElapsed();
    }
    // A busy line's batches go into the document together, after the hold time or once 1 MiB is
    // held: the measured batches start with nothing held and end with all their text shown, or the
    // cost would depend on how many of those moments the loop happened to span.
    nanoseconds += fixture.ShowWhatIsHeld();
    const double micros = double(nanoseconds) / kMeasuredBatches / 1000;
    printf("  %-5s console of %6.1f MiB output (%6d lines kept): %8.1f us per 8 KiB batch\n",
           kind == WM_CONSOLE_HEX ? "hex" : "chars", double(outputBytes) / (1 << 20), lines, micros);
    return micros;
}

// Flat enough: the last slices of LF and CR-only text also drop the oldest lines at the line cap
// (about half as much again as the first slice), and on a shared machine the neighbours add their
// share. A cost that grows with the line shows as tens or hundreds.
constexpr double kFlatSlices = 3.0;

// One continuous stream (a single burst) of characters. Returns the last slice's cost per batch
// over the first's; a stream that runs out of `budgetSeconds` stops at the slice it reached.
double SliceCosts(LineEnds ends, int budgetSeconds)
{
    constexpr int kStreamBatch = 4096;
    constexpr int kSliceBatches = (16 << 20) / kStreamBatch;
    constexpr int kSlices = 12;
    static const char* const names[] = {"LF", "CR only", "no line end"};
    Fixture fixture;
    QRandomGenerator random(11);
    QElapsedTimer total;
    total.start();
    printf("  %-12s us per 4 KiB batch, each 16 MiB:", names[int(ends)]);
    double first = 0;
    double last = 0;
    for (int slice = 0; slice < kSlices && !total.hasExpired(budgetSeconds * 1000); ++slice) {
        qint64 nanoseconds = 0;
        for (int i = 0; i < kSliceBatches; ++i) {
            const QByteArray batch = LineEndBatch(random, ends, kStreamBatch);
            QElapsedTimer timer;
            timer.start();
            fixture.Append(WM_CONSOLE_CHARS, batch, slice * kSliceBatches + i, false);
            nanoseconds += timer.nsecsElapsed();
        }
        last = double(nanoseconds) / kSliceBatches / 1000;
        if (slice == 0)
            first = last;
        printf(" %.0f", last);
        fflush(stdout);
    }
    printf("\n  %-12s last/first: %.2f (target <= %.1f); %d lines kept, the longest %d characters\n", names[int(ends)],
           last / first, kFlatSlices, fixture.console.document()->blockCount(), LongestLine(fixture.console));
    return last / first;
}

// The stream: the device sends 1 MiB/s; the window shows it in hex with time stamps.
bool StreamKeepsUp(int seconds)
{
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        perror("pseudo-terminal");
        return false;
    }
    CQuillonDlg window;
    window.show();
    qobject_cast<QComboBox*>(window.control(1003))->setEditText(QString::fromLocal8Bit(ptsname(master)));
    qobject_cast<QAbstractButton*>(window.control(1001))->click();  // communication mode, as a user chooses it
    qobject_cast<QPushButton*>(window.control(1006))->click();
    while (!window.modem().Entered())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    qobject_cast<QCheckBox*>(window.control(1013))->click();

    constexpr qint64 kRate = 1 << 20;
    constexpr int kTickMs = 10;
    const qint64 total = kRate * seconds;
    std::atomic<qint64> written{0};
    std::atomic<qint64> deviceDoneAt{-1};
    QElapsedTimer clock;
    clock.start();
    std::thread device([&] {
        const QByteArray chunk = BinaryBatch(*QRandomGenerator::global()).repeated(2).left(int(kRate * kTickMs / 1000));
        const auto start = std::chrono::steady_clock::now();
        for (int n = 1; written < total; ++n) {
            for (qint64 sent = 0; sent < chunk.size();) {
                const ssize_t w = write(master, chunk.constData() + sent, size_t(chunk.size() - sent));
                if (w < 0)
                    return;
                sent += w;
            }
            written += chunk.size();
            std::this_thread::sleep_until(start + std::chrono::milliseconds(n * kTickMs));
        }
        deviceDoneAt = clock.elapsed();
    });

    qint64 worstBacklog = 0;
    qint64 doneAt = -1;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        worstBacklog = std::max(worstBacklog, written - window.modem().RxCount());
        if (deviceDoneAt >= 0 && window.modem().RxCount() >= written && doneAt < 0) {
            doneAt = clock.elapsed();
            QCoreApplication::quit();
        }
        if (clock.elapsed() > (seconds + 10) * 1000)
            QCoreApplication::quit();
    });
    sampler.start(50);
    QCoreApplication::exec();
    device.join();
    const double lag = doneAt < 0 ? -1 : double(doneAt - deviceDoneAt) / 1000;
    printf("  1 MiB/s for %d s in hex with time stamps: shown %lld of %lld bytes, the last %.2f s after the "
           "device stopped; worst backlog %.0f KiB; %d lines kept\n",
           seconds, static_cast<long long>(window.modem().RxCount()), static_cast<long long>(written.load()), lag,
           double(worstBacklog) / 1024, window.console().document()->blockCount());
    window.modem().ClosePort();
    close(master);
    return doneAt >= 0 && lag < 1.0;
}

}  // namespace

int main(int argc, char** argv)
{
    KeepLargeBlocksInHeap();  // as the program does
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    const auto runs = [&](const char* part) { return only.isEmpty() || only == QLatin1String(part); };

    bool withinTarget = true;
    if (runs("append")) {
        printf("append cost (time stamps on, painting included):\n");
        for (const int kind : {WM_CONSOLE_CHARS, WM_CONSOLE_HEX}) {
            const double small = CostPerBatch(kind, qint64(1) << 20);
            const double large = CostPerBatch(kind, qint64(50) << 20);
            printf("  %-5s large/small: %.2f (target <= 1.5)\n", kind == WM_CONSOLE_HEX ? "hex" : "chars", large / small);
            withinTarget = withinTarget && large <= 1.5 * small;
        }
    }
    if (runs("lineends")) {
        printf("one stream of 192 MiB, by its line ends (time stamps on, painting included):\n");
        for (const LineEnds ends : {LineEnds::Lf, LineEnds::CrOnly, LineEnds::None})
            withinTarget = SliceCosts(ends, 60) <= kFlatSlices && withinTarget;
    }
    bool keepsUp = true;
    if (runs("stream")) {
        printf("stream:\n");
        keepsUp = StreamKeepsUp(seconds);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    printf("peak memory: %.1f MiB\n", double(usage.ru_maxrss) / 1024);
    printf("result: %s\n", withinTarget && keepsUp ? "within target" : "OUTSIDE TARGET");
    return withinTarget && keepsUp ? 0 : 1;
}
