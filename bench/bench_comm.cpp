// The main window end to end (offscreen platform), each part in a child process of its own so that
// its peak memory is its own:
//   stream [MiB]   communication mode with time stamps, fed through a pseudo-terminal as fast as
//                  the window takes it, in hex and then as text: MiB/s shown, every byte arrived
//                  (the window's count equals the bytes written, the console's text is the stream's);
//                  each again with "Log to file" on: MiB/s beside the rate without it, and the log
//                  holds the whole stream
//   long [MiB]     the hex stream for 100 MiB: the console's cost per batch in 10 MiB slices, and
//                  the peak memory
//   startup [n]    from spawning the program to its window shown, median of n spawns
//   listing [n]    from pressing Open on "Simulated modem" to the pages filled, with the protocol's
//                  real times, median of n runs
// Usage: bench_comm [part [number]]   (no part: all of them with their defaults)
//        bench_comm stream MiB hex|text   (one display only, for profiling)
#include "app/applicationidentity.h"
#include "app/cquillondlg.h"
#include "app/dialogseam.h"
#include "control/consolesink.h"
#include "control/modemcontrol.h"
#include "core/consoletext.h"
#include "core/hexdump.h"
#include "core/windowmessage.h"
#include "resources/loadtext.h"
#include "terminal/largeblocks.h"
#include "terminal/outputconsole.h"
#include "terminal/txrxlabel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

using namespace quillon;

namespace {

constexpr int kPatternPeriod = 251;  // a prime: a lost or doubled byte shifts everything after it
constexpr int kTextLine = 64;        // bytes of one text line on the wire, CR LF included
constexpr qint64 kMiB = 1 << 20;
constexpr int kStallMs = 10000;

enum class Display { Hex, Text };

const char* Name(Display display)
{
    return display == Display::Hex ? "hex" : "text";
}

// The device's stream: in hex a counting pattern of every byte value; as text numbered lines of
// printable characters ending in CR LF. `from` is a multiple of kTextLine for text.
QByteArray StreamBytes(Display display, qint64 from, qint64 count)
{
    static constexpr qint64 kTens[] = {1000000000, 100000000, 10000000, 1000000, 100000, 10000, 1000, 100, 10, 1};
    QByteArray bytes(count, Qt::Uninitialized);
    for (qint64 i = 0; i < count; ++i) {
        const qint64 at = from + i;
        if (display == Display::Hex) {
            bytes[i] = char(at % kPatternPeriod);
            continue;
        }
        const qint64 line = at / kTextLine;
        const int column = int(at % kTextLine);
        if (column < 10)
            bytes[i] = char('0' + line / kTens[column] % 10);
        else if (column < kTextLine - 2)
            bytes[i] = char('!' + (line + column) % 94);
        else
            bytes[i] = column == kTextLine - 2 ? '\r' : '\n';
    }
    return bytes;
}

// CPU time of the calling thread: the UI thread's own cost, whatever else runs on the machine.
qint64 ThreadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// How long the calling thread has waited, ready to run, for a CPU that others held (ns).
qint64 ThreadRunQueueWaitNs()
{
    QFile stat(QStringLiteral("/proc/thread-self/schedstat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = stat.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() : 0;
}

// The device side runs at the best priority it may have, like the port's monitor, so that on a
// shared machine the window, not the stream's source, sets the pace.
void RaiseThreadPriority()
{
    if (setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), -20) != 0)
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 0);
}

// The master side of a pseudo-terminal; a thread writes the stream as fast as the line takes it.
class Device {
public:
    Device()
    {
        master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
            perror("pseudo-terminal");
            exit(2);
        }
    }
    ~Device()
    {
        Stop();
        close(master);
    }
    QString Path() const { return QString::fromLocal8Bit(ptsname(master)); }

    void Start(Display display, qint64 total)
    {
        writer = std::thread([this, display, total] { Write(display, total); });
    }
    void Stop()
    {
        stopping = true;
        if (writer.joinable())
            writer.join();
    }
    std::atomic<qint64> written{0};

private:
    void Write(Display display, qint64 total)
    {
        RaiseThreadPriority();
        constexpr qint64 kChunk = 64 * 1024;
        while (!stopping && written < total) {
            const QByteArray chunk = StreamBytes(display, written, std::min(kChunk, total - written));
            for (qint64 sent = 0; sent < chunk.size() && !stopping;) {
                pollfd line{master, POLLOUT, 0};
                if (poll(&line, 1, 100) <= 0)
                    continue;
                const ssize_t n = write(master, chunk.constData() + sent, size_t(chunk.size() - sent));
                if (n > 0) {
                    sent += n;
                    written += n;
                }
            }
        }
    }

    int master = -1;
    std::thread writer;
    std::atomic<bool> stopping{false};
};

// Stands between the modem control and the window's console: times each received batch the
// console shows and ends the event loop once `expected` bytes were shown or nothing came for long.
class TimedConsole : public ConsoleSink {
public:
    struct Slice {
        qint64 batches = 0;
        qint64 nanoseconds = 0;  // in the console's AppendToConsole
        qint64 wallMs = 0;       // at the slice's end
        qint64 uiCpuNs = 0;      // the UI thread's CPU time at the slice's end
    };

    TimedConsole(OutputConsole& console, qint64 expected, qint64 sliceBytes)
        : console(console), expected(expected), sliceBytes(sliceBytes), cpuAtStart(ThreadCpuNs())
    {
        clock.start();
        // The console may hold a busy stream's text for a moment: the stream is shown when its
        // text is in the document.
        QObject::connect(console.document(), &QTextDocument::contentsChanged, &watchdog,
                         [this] { lastShownMs = clock.elapsed(); });
        QObject::connect(&watchdog, &QTimer::timeout, [this] {
            if (clock.elapsed() - lastBatchMs > kStallMs)
                QCoreApplication::quit();
        });
        watchdog.start(500);
    }

    void AppendToConsole(int kind, const QByteArray& block) override
    {
        QElapsedTimer timer;
        timer.start();
        console.AppendToConsole(kind, block);
        const qint64 nanoseconds = timer.nsecsElapsed();
        if (kind != WM_CONSOLE_HEX && kind != WM_CONSOLE_CHARS)
            return;
        lastBatchMs = clock.elapsed();
        shown += block.size();
        if (slices.empty() || shown > qint64(slices.size()) * sliceBytes)
            slices.emplace_back();
        slices.back().batches += 1;
        slices.back().nanoseconds += nanoseconds;
        slices.back().wallMs = lastBatchMs;
        slices.back().uiCpuNs = ThreadCpuNs() - cpuAtStart;
        if (shown >= expected)
            QCoreApplication::quit();
    }

    qint64 shown = 0;
    qint64 lastBatchMs = 0;  // since the device started
    qint64 lastShownMs = 0;
    std::vector<Slice> slices;

private:
    OutputConsole& console;
    qint64 expected;
    qint64 sliceBytes;
    qint64 cpuAtStart;
    QElapsedTimer clock;
    QTimer watchdog;
};

template <typename T> T* Control(CQuillonDlg& window, int id)
{
    return qobject_cast<T*>(window.control(id));
}

// Communication mode on the device's line, time stamps on, the display as asked, an empty console.
void EnterCommunication(CQuillonDlg& window, const QString& path, Display display)
{
    window.show();
    Control<QComboBox>(window, 1003)->setEditText(path);
    Control<QAbstractButton>(window, 1001)->click();
    Control<QPushButton>(window, 1006)->click();
    while (!window.modem().Entered())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (!Control<QCheckBox>(window, 1263)->isChecked())
        Control<QCheckBox>(window, 1263)->click();
    if (display == Display::Hex)
        Control<QCheckBox>(window, 1013)->click();
    QCoreApplication::processEvents();
    window.console().Clear();
}

bool IsStamp(const QString& line)
{
    static const QRegularExpression stamp(QStringLiteral("^\\d+-\\d+ \\d+:\\d+:\\d+\\.\\d+$"));
    return stamp.match(line).hasMatch();
}

struct Shown {
    QByteArray bytes;  // the stream as the console's lines give it back (CR dropped in text)
    int bursts = 0;    // time headers
    bool wellFormed = true;
    bool partial = false;  // the last text line read was cut short
};

// Hex lines back to bytes; each line must be exactly the dump of its bytes. `text` ends with a
// line break; `shown` goes on from the text read before.
void ReadHex(const QString& text, Shown& shown)
{
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (IsStamp(line)) {
            ++shown.bursts;
            continue;
        }
        const auto hexByte = [&](int i) { return line.mid(ConsoleText::kIndentation.size() + i * 3, 2); };
        QByteArray bytes;
        for (int i = 0; i < kHexBytesPerLine && hexByte(i).trimmed().size() == 2; ++i)
            bytes += char(hexByte(i).toInt(nullptr, 16));
        shown.wellFormed = shown.wellFormed && !bytes.isEmpty() && line == ConsoleText::kIndentation + HexDumpLine(bytes);
        shown.bytes += bytes;
    }
}

// Text lines back to the stream without CR. A burst that starts inside a line breaks it in two.
void ReadText(const QString& text, Shown& shown)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QString& line = lines[i];
        if (IsStamp(line)) {
            ++shown.bursts;
            if (shown.partial)
                shown.bytes.chop(1);
            continue;
        }
        shown.wellFormed = shown.wellFormed && line.startsWith(ConsoleText::kIndentation);
        shown.bytes += line.mid(ConsoleText::kIndentation.size()).toLatin1() + '\n';
        shown.partial = line.size() != ConsoleText::kIndentation.size() + kTextLine - 2;
    }
    shown.wellFormed = shown.wellFormed && lines.last().isEmpty();
}

void Read(Display display, const QString& text, Shown& shown)
{
    if (display == Display::Hex)
        ReadHex(text, shown);
    else
        ReadText(text, shown);
}

// The console's text is the end of the stream (the line cap keeps the newest lines).
bool ContentChecksOut(CQuillonDlg& window, Display display, qint64 total, QString* summary)
{
    Shown shown;
    Read(display, window.console().toPlainText(), shown);
    // Text loses its CRs, one per line: enough whole lines to cover what the console kept.
    const qint64 lines = display == Display::Hex ? 0 : shown.bytes.size() / (kTextLine - 1) + 1;
    const qint64 from = display == Display::Hex ? total - shown.bytes.size() : std::max<qint64>(0, total - lines * kTextLine);
    QByteArray expected = StreamBytes(display, std::max<qint64>(0, from), total - std::max<qint64>(0, from));
    if (display == Display::Text)
        expected.replace("\r", "");
    const bool same = shown.wellFormed && !shown.bytes.isEmpty() && expected.endsWith(shown.bytes);
    *summary = QStringLiteral("console keeps the last %1 bytes of the stream in %2 lines, %3 time header(s): %4")
                   .arg(shown.bytes.size())
                   .arg(window.console().document()->blockCount())
                   .arg(shown.bursts)
                   .arg(same ? QStringLiteral("the stream's own") : QStringLiteral("NOT THE STREAM'S"));
    return same;
}

double PeakMemoryMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    }
    return -1;
}

struct StreamRun {
    qint64 written = 0;
    qint64 counted = 0;
    double seconds = 0;
    double uiCpuSeconds = 0;
    double uiWaitSeconds = 0;  // ready to run while other programs held the CPUs
    double peakMiB = 0;  // before the console's text is read back
    bool complete = false;
    std::vector<TimedConsole::Slice> slices;
};

// The stream as the console shows it back (text without its CRs), in the hash `into`.
void HashStream(Display display, qint64 total, QCryptographicHash& into)
{
    constexpr qint64 kPiece = kTextLine * 16384;
    for (qint64 from = 0; from < total; from += kPiece) {
        QByteArray bytes = StreamBytes(display, from, std::min(kPiece, total - from));
        if (display == Display::Text)
            bytes.replace("\r", "");
        into.addData(bytes);
    }
}

// The log's lines between its first line ("Logging to") and its last (the stop) back to the
// stream, as the console's are read; a slice at a time, and compared by hash, so that the check
// adds little to the peak memory of the runs after it.
bool LogChecksOut(Display display, qint64 total, const QString& path, QString* summary)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray first = file.readLine();
    const bool opened = first.contains("Logging to ") || file.readLine().contains("Logging to ");
    Shown shown;
    QCryptographicHash logged(QCryptographicHash::Sha1);
    qint64 loggedBytes = 0;
    const auto take = [&](qsizetype count) {
        logged.addData(QByteArrayView(shown.bytes).first(count));
        loggedBytes += count;
        shown.bytes.remove(0, count);
    };
    QByteArray pending;
    while (!file.atEnd()) {
        pending += file.read(kMiB);
        const qsizetype end = file.atEnd() ? pending.lastIndexOf("Log to ") : pending.size();
        const qsizetype lines = pending.lastIndexOf('\n', end - 1) + 1;
        Read(display, QString::fromUtf8(pending.first(lines)).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), shown);
        pending.remove(0, lines);
        // A text line cut by a time header loses its line break once the header is read.
        take(display == Display::Hex ? shown.bytes.size() : shown.bytes.lastIndexOf('\n', -2) + 1);
    }
    take(shown.bytes.size());
    QCryptographicHash stream(QCryptographicHash::Sha1);
    HashStream(display, total, stream);
    const bool same = opened && pending.contains("Log to ") && shown.wellFormed && logged.result() == stream.result();
    *summary = QStringLiteral("the log (%1 MiB) holds %2 bytes of the stream, %3 time header(s): %4")
                   .arg(double(file.size()) / kMiB, 0, 'f', 1)
                   .arg(loggedBytes)
                   .arg(shown.bursts)
                   .arg(same ? QStringLiteral("the whole stream") : QStringLiteral("NOT THE WHOLE STREAM"));
    return same;
}

// With `logTo` set, "Log to file" writes the stream there from before the first byte to the end.
StreamRun Stream(Display display, qint64 total, qint64 sliceBytes, QString* content, const QString& logTo = {})
{
    Device device;
    CQuillonDlg window;
    EnterCommunication(window, device.Path(), display);
    if (!logTo.isEmpty()) {
        SetFileDialogAnswerer([&](FileDialogKind, const FileDialogRequest&) { return logTo; });
        Control<QCheckBox>(window, 1520)->click();
        SetFileDialogAnswerer({});
    }
    TimedConsole timed(window.console(), total, sliceBytes);
    window.modem().SetConsole(&timed);
    const qint64 cpuBefore = ThreadCpuNs();
    const qint64 waitBefore = ThreadRunQueueWaitNs();
    device.Start(display, total);
    QCoreApplication::exec();
    device.Stop();
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 4 * OutputConsole::kHoldTime.count())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    StreamRun run;
    run.seconds = double(std::max(timed.lastBatchMs, timed.lastShownMs)) / 1000;
    run.uiCpuSeconds = double(ThreadCpuNs() - cpuBefore) / 1e9;
    run.uiWaitSeconds = double(ThreadRunQueueWaitNs() - waitBefore) / 1e9;
    run.written = device.written;
    run.counted = window.modem().RxCount();
    run.peakMiB = PeakMemoryMiB();
    const bool labelRight = window.findChild<TxRxLabel*>()->text() == QStringLiteral("Tx: 0, Rx: %1").arg(run.counted);
    run.complete = ContentChecksOut(window, display, total, content) && labelRight && run.counted == total
                   && run.written == total && timed.shown == total;
    if (!labelRight)
        *content += QStringLiteral("; the counter label shows \"%1\"").arg(window.findChild<TxRxLabel*>()->text());
    run.slices = timed.slices;
    window.modem().SetConsole(&window.console());
    if (!logTo.isEmpty()) {
        Control<QCheckBox>(window, 1520)->click();
        QString logSummary;
        run.complete = LogChecksOut(display, total, logTo, &logSummary) && run.complete;
        *content += QStringLiteral("\n       ") + logSummary;
    }
    window.modem().ClosePort();
    return run;
}

double MiBPerSecond(qint64 bytes, double seconds)
{
    return double(bytes) / kMiB / std::max(seconds, 1e-9);
}

void PrintStreamRun(Display display, qint64 mebibytes, const StreamRun& run, const QString& content, bool logged)
{
    printf("  %-4s with time stamps%s: %lld MiB in %.2f s = %.2f MiB/s shown; written %lld, counted %lld: %s\n"
           "       UI thread: %.2f s on a CPU (%.2f MiB per second of it), %.2f s waiting for one; "
           "peak memory %.1f MiB\n"
           "       %s\n",
           Name(display), logged ? ", log on " : ", log off", static_cast<long long>(mebibytes), run.seconds,
           MiBPerSecond(run.counted, run.seconds), static_cast<long long>(run.written),
           static_cast<long long>(run.counted), run.complete ? "every byte arrived" : "BYTES LOST OR WRONG",
           run.uiCpuSeconds, MiBPerSecond(run.counted, run.uiCpuSeconds), run.uiWaitSeconds, run.peakMiB,
           qPrintable(content));
}

int StreamPart(qint64 mebibytes, const QByteArray& only)
{
    const double targets[] = {4, 8};
    QTemporaryDir folder;
    bool met = true;
    for (const Display display : {Display::Hex, Display::Text}) {
        if (!only.isEmpty() && only != Name(display))
            continue;
        const qint64 total = mebibytes * kMiB;
        const double target = targets[display == Display::Hex ? 0 : 1];
        double rates[2] = {};
        for (const bool logged : {false, true}) {
            QString content;
            const QString logTo = logged ? folder.filePath(QStringLiteral("%1.log").arg(Name(display))) : QString();
            const StreamRun run = Stream(display, total, total, &content, logTo);
            PrintStreamRun(display, mebibytes, run, content, logged);
            rates[logged] = MiBPerSecond(run.counted, run.seconds);
            met = met && run.complete && rates[logged] >= target;
            if (logged)
                QFile::remove(logTo);
        }
        printf("  %-4s: %.2f MiB/s with the log off, %.2f MiB/s with it on (%.0f%%; target %.0f)\n", Name(display),
               rates[0], rates[1], 100 * rates[1] / std::max(rates[0], 1e-9), target);
    }
    return met ? 0 : 1;
}

double Flatness(const std::vector<double>& costs)
{
    return costs.empty() ? 0 : *std::max_element(costs.begin(), costs.end()) / costs.front();
}

int LongPart(qint64 mebibytes)
{
    constexpr qint64 kSlice = 10 * kMiB;
    QString content;
    const StreamRun run = Stream(Display::Hex, mebibytes * kMiB, kSlice, &content);
    printf("  hex with time stamps, %lld MiB: %.2f MiB/s overall, %s\n", static_cast<long long>(mebibytes),
           MiBPerSecond(run.counted, run.seconds), run.complete ? "every byte arrived" : "BYTES LOST OR WRONG");
    TimedConsole::Slice previous;
    std::vector<double> consoleCosts, windowCosts;
    for (size_t i = 0; i < run.slices.size(); ++i) {
        const TimedConsole::Slice& slice = run.slices[i];
        const double batches = double(std::max<qint64>(slice.batches, 1));
        consoleCosts.push_back(double(slice.nanoseconds) / 1000 / batches);
        windowCosts.push_back(double(slice.uiCpuNs - previous.uiCpuNs) / 1000 / batches);
        printf("    slice %2zu (%3zu-%3zu MiB): %5lld batches; per batch: console %6.1f us, UI thread %6.1f us; "
               "%5.2f MiB/s\n",
               i + 1, i * 10, i * 10 + 10, static_cast<long long>(slice.batches), consoleCosts.back(),
               windowCosts.back(), MiBPerSecond(kSlice, double(slice.wallMs - previous.wallMs) / 1000));
        previous = slice;
    }
    printf("       %s\n  costliest slice / first slice: console %.2f, UI thread %.2f; peak memory %.1f MiB (target < 300)\n",
           qPrintable(content), Flatness(consoleCosts), Flatness(windowCosts), run.peakMiB);
    return run.complete && run.peakMiB < 300 ? 0 : 1;
}

// The child of the start-up part: builds the window as the program does and says when it is shown.
int WindowShownChild(QElapsedTimer sinceMain, int argc, char** argv)
{
    QApplication app(argc, argv);
    SetApplicationIdentity();
    CQuillonDlg window;
    const qint64 builtMs = sinceMain.elapsed();
    struct FirstPaint : QObject {
        std::function<void()> painted;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && painted)
                QTimer::singleShot(0, std::exchange(painted, {}));
            return false;
        }
    } firstPaint;
    firstPaint.painted = [&] {
        printf("shown %lld %lld\n", static_cast<long long>(sinceMain.elapsed()), static_cast<long long>(builtMs));
        fflush(stdout);
        QCoreApplication::quit();
    };
    window.installEventFilter(&firstPaint);
    window.show();
    return QCoreApplication::exec();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

int StartupPart(int spawns)
{
    std::vector<double> total, inProcess, built;
    for (int i = 0; i < spawns; ++i) {
        QProcess child;
        QElapsedTimer clock;
        clock.start();
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--window-shown")});
        if (!child.waitForReadyRead(30000)) {
            printf("  the window never showed\n");
            return 1;
        }
        const double shownMs = double(clock.nsecsElapsed()) / 1e6;
        const QList<QByteArray> words = child.readLine().trimmed().split(' ');
        child.waitForFinished(30000);
        if (words.size() != 3 || words[0] != "shown") {
            printf("  unexpected answer from the child\n");
            return 1;
        }
        total.push_back(shownMs);
        inProcess.push_back(words[1].toDouble());
        built.push_back(words[2].toDouble());
    }
    printf("  spawn to window shown: median %.0f ms of %d spawns (min %.0f, max %.0f); inside the process: "
           "window built %.0f ms, shown %.0f ms after main()\n",
           Median(total), spawns, *std::min_element(total.begin(), total.end()),
           *std::max_element(total.begin(), total.end()), Median(built), Median(inProcess));
    return 0;
}

// Notes when the handshake's banners and the listing's end reach the console.
class Milestones : public ConsoleSink {
public:
    explicit Milestones(OutputConsole& console) : console(console) { clock.start(); }
    void AppendToConsole(int kind, const QByteArray& block) override
    {
        console.AppendToConsole(kind, block);
        if (kind == WM_CONSOLE_CHARS)
            received += block;
        const auto note = [this](qint64& at, bool reached) {
            if (at < 0 && reached)
                at = clock.elapsed();
        };
        note(configBanner, received.contains(ModemJobs::kConfigBanner.toByteArray()));
        note(initBanner, received.contains(ModemJobs::kInitBanner.toByteArray()));
        const QString text = QString::fromUtf8(block);
        if (text.contains(LoadText(210)))
            answers.push_back(clock.elapsed());
        note(loaded, text.contains(LoadText(224)));
        if (loaded >= 0)
            QCoreApplication::quit();
    }
    QElapsedTimer clock;
    qint64 configBanner = -1, initBanner = -1, loaded = -1;
    std::vector<qint64> answers;  // each "...success"

private:
    OutputConsole& console;
    QByteArray received;
};

int ListingPart(int runs)
{
    SetThreadLanguage(Language::English);
    std::vector<double> loaded, config, init;
    QStringList answers;
    for (int i = 0; i < runs; ++i) {
        CQuillonDlg window;
        window.modem().SetLanguage(Language::English);
        window.show();
        auto* ports = Control<QComboBox>(window, 1003);
        ports->setCurrentIndex(ports->count() - 1);
        Milestones milestones(window.console());
        window.modem().SetConsole(&milestones);
        QTimer giveUp;
        QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::quit(); });
        giveUp.start(30000);
        milestones.clock.start();
        Control<QPushButton>(window, 1006)->click();
        QCoreApplication::exec();
        window.modem().SetConsole(&window.console());
        if (milestones.loaded < 0) {
            printf("  the listing never filled the pages\n");
            return 1;
        }
        loaded.push_back(double(milestones.loaded));
        config.push_back(double(milestones.configBanner));
        init.push_back(double(milestones.initBanner));
        answers.clear();
        for (const qint64 at : milestones.answers)
            answers << QString::number(at);
    }
    printf("  Open on \"Simulated modem\" to the pages filled: median %.0f ms of %d runs. \"CONFIGURE PROGRAM\" "
           "came at %.0f ms (the simulated modem powers on 1000 ms after the opening and answers the next probe), "
           "\"MGSM INIT\" at %.0f ms (the modem's own banner gap), the queries and the listing took the last %.0f ms; "
           "the last run's replies were read at %s ms, each once the line had been quiet for %lld ms\n",
           Median(loaded), runs, Median(config), Median(init), Median(loaded) - Median(init),
           qPrintable(answers.join(QStringLiteral(", "))), static_cast<long long>(ProtocolTimes{}.quietLine.count()));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    KeepLargeBlocksInHeap();  // as the program does
    // The offscreen platform's remarks about what it cannot do would bury the figures.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtDebugMsg && !text.contains(QLatin1String("propagateSizeHints")))
            fprintf(stderr, "%s\n", qPrintable(text));
    });
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QByteArray part = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (part == "--window-shown")
        return WindowShownChild(sinceMain, argc, argv);
    QApplication app(argc, argv);
    const int number = argc > 2 ? atoi(argv[2]) : 0;
    setvbuf(stdout, nullptr, _IOLBF, 0);
    if (part == "stream")
        return StreamPart(number > 0 ? number : 64, argc > 3 ? QByteArray(argv[3]) : QByteArray());
    if (part == "long")
        return LongPart(number > 0 ? number : 100);
    if (part == "startup")
        return StartupPart(number > 0 ? number : 7);
    if (part == "listing")
        return ListingPart(number > 0 ? number : 3);
    if (!part.isEmpty()) {
        fprintf(stderr, "usage: bench_comm [stream|long|startup|listing [number]]\n");
        return 2;
    }
    int failed = 0;
    for (const char* each : {"stream", "long", "startup", "listing"}) {
        printf("%s:\n", each);
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(each)});
        child.waitForFinished(-1);
        failed += child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0;
    }
    printf("result: %s\n", failed == 0 ? "within target" : "OUTSIDE TARGET");
    return failed == 0 ? 0 : 1;
}
