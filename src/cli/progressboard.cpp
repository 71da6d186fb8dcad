/*
 * Shows how far each port's run has come, in one of two ways. On a terminal a timer redraws all
 * lines in place, reading the state of each run afresh; otherwise each run's progressed signal
 * leads to a printed line, if its step differs from the last one printed. The constructor settles
 * which way applies and connects the signals, so the board has to exist before the runs start. It
 * only borrows the runs, which must outlive its last redraw.
 */
#include "cli/progressboard.h"

#include "cli/portrun.h"
#include "upgrade/firmwareframe.h"

#include <sys/ioctl.h>

#include <algorithm>
#include <cwchar>

namespace quillon::cli {

namespace {

constexpr std::chrono::milliseconds kRedrawPeriod{100};
constexpr int kBarWidth = 24;

// Minutes are not carried into hours: 125000 ms gives "2:05" and 3661000 ms gives "61:01".
QString Clock(qint64 ms)
{
    const qint64 seconds = ms / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString Size(double bytes)
{
    if (bytes >= 1024.0 * 1024.0)
        return QStringLiteral("%1 MiB").arg(bytes / (1024.0 * 1024.0), 0, 'f', 1);
    if (bytes >= 1024.0)
        return QStringLiteral("%1 KiB").arg(bytes / 1024.0, 0, 'f', 1);
    return QStringLiteral("%1 B").arg(qint64(bytes));
}

QString PhaseText(const PortRun& run)
{
    switch (run.CurrentPhase()) {
    case Phase::Opening:
        return QStringLiteral("opening the port");
    case Phase::PowerOn:
        return QStringLiteral("waiting for the modem to be switched on");
    case Phase::Reading:
        return QStringLiteral("reading the settings");
    case Phase::Writing:
        return QStringLiteral("writing %1 of %2").arg(run.Writes().size()).arg(run.WritesQueued());
    case Phase::BackingUp:
        return QStringLiteral("backing up");
    case Phase::Knocking:
        return QStringLiteral("waiting for the loader: switch the modem on");
    // Empty because both callers word an upload themselves, with its frame counts.
    case Phase::Uploading:
        return {};
    case Phase::Done:
        return QStringLiteral("done");
    case Phase::Failed:
        return QStringLiteral("FAILED");
    }
    return {};
}

// The terminal's size; 0 columns and rows when it does not say.
winsize TerminalSize(std::FILE* out)
{
    winsize size{};
    if (ioctl(fileno(out), TIOCGWINSZ, &size) != 0)
        return {};
    return size;
}

// The line cut short of the terminal's last column: a wider one would take two rows, and the
// next redraw would go back up too few.
QString Fitted(const QString& line, int columns)
{
    if (columns <= 0)
        return line;
    int used = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        // wcwidth() gives 2 for a wide character and -1 for an unprintable one, which counts as 0
        // here. In 80 columns at most 79 are filled.
        used += std::max(0, wcwidth(wchar_t(line[i].unicode())));
        if (used >= columns)
            return line.left(i);
    }
    return line;
}

}  // namespace

ProgressBoard::ProgressBoard(std::vector<PortRun*> portRuns, bool onTerminal, qint64 image, std::FILE* stream)
    : runs(std::move(portRuns)), terminal(onTerminal), imageBytes(image), out(stream)
{
    for (const PortRun* run : runs) {
        nameWidth = std::max(nameWidth, int(run->Name().size()));
        connect(run, &PortRun::progressed, this, [this, run] { OnProgress(*run); });
    }
    // More lines than the terminal shows cannot be redrawn in place: they are printed as they change.
    const int rows = TerminalSize(out).ws_row;
    // Equality counts as too many, because the cursor rests on a row of its own below the last
    // line: 24 ports need 25 rows.
    if (terminal && rows > 0 && int(runs.size()) >= rows)
        terminal = false;
    connect(&animation, &QTimer::timeout, this, &ProgressBoard::Redraw);
}

void ProgressBoard::Start()
{
    if (!terminal)
        return;
    Redraw();
    animation.start(kRedrawPeriod);
}

void ProgressBoard::Finish()
{
    animation.stop();
    if (terminal)
        Redraw();
}

QString ProgressBoard::UploadText(const PortRun& run) const
{
    // The total is 0 until the first progress report; at least 1 keeps the division below defined.
    const qint64 frames = std::max<qint64>(run.FrameTotal(), 1);
    const qint64 done = run.FramesAcknowledged();
    // The last frame may be only partly filled by the image, so whole frames could add up to more
    // than its size.
    const qint64 bytes = std::min(done * kFirmwareFrameBytes, imageBytes);
    // 50 of 200 frames fill 50 * 24 / 200 = 6 of the 24 places.
    const int filled = int(done * kBarWidth / frames);
    QString text = QLatin1Char('[') + QString(filled, QLatin1Char('#')) + QString(kBarWidth - filled, QLatin1Char('-'))
                   + QStringLiteral("] %1/%2 frames  %3 of %4").arg(done).arg(run.FrameTotal()).arg(Size(bytes), Size(imageBytes));
    const qint64 ms = run.UploadMs();
    // Both are divisors, directly or through the rate. For example, 100000 of 300000 bytes in 4000
    // ms make 25000 bytes a second, which leaves 8000 ms, shown as "0:08".
    if (ms > 0 && bytes > 0) {
        const double rate = double(bytes) * 1000.0 / double(ms);
        text += QStringLiteral("  %1/s  %2 left").arg(Size(rate), Clock(qint64(double(imageBytes - bytes) * 1000.0 / rate)));
    }
    return text;
}

QString ProgressBoard::LineOf(const PortRun& run, std::chrono::steady_clock::time_point now) const
{
    const QString step = run.CurrentPhase() == Phase::Uploading ? UploadText(run) : PhaseText(run);
    return QStringLiteral("%1  %2  %3").arg(run.Name(), -nameWidth).arg(Clock(run.ElapsedMs(now)), step);
}

void ProgressBoard::OnProgress(const PortRun& run)
{
    if (terminal || run.Finished())
        return;  // the animation redraws; the outcome follows the board
    // Without a terminal, one line per step; an upload every tenth of the way.
    QString step = run.CurrentPhase() == Phase::Uploading
                       ? QStringLiteral("uploading %1 %").arg(run.FramesAcknowledged() * 100 / std::max<qint64>(run.FrameTotal(), 1) / 10 * 10)
                       : PhaseText(run);
    // PhaseText() counts the writes, which would print a new line for each parameter.
    if (run.CurrentPhase() == Phase::Writing)
        step = QStringLiteral("writing");
    // A run's first lookup creates an empty text, so its first step is printed.
    QString& last = printed[&run];
    if (step == last)
        return;
    last = step;
    std::fprintf(out, "%s: %s\n", qPrintable(run.Name()), qPrintable(step));
    std::fflush(out);
}

void ProgressBoard::Redraw()
{
    static constexpr char kSpinner[] = {'|', '/', '-', '\\'};
    QByteArray frame;
    // Each drawn line ends in a newline, so going up one row per run reaches the first. The first
    // draw must not go up, or it would overwrite what stood above.
    if (drawn)
        frame += "\x1b[" + QByteArray::number(qsizetype(runs.size())) + "A";
    spin = (spin + 1) % 4;
    const int columns = TerminalSize(out).ws_col;
    const auto now = std::chrono::steady_clock::now();
    for (const PortRun* run : runs) {
        const QChar mark = QLatin1Char(run->Finished() ? ' ' : kSpinner[spin]);
        // Each row is erased first, as the new text may be shorter than the old.
        frame += "\r\x1b[K" + Fitted(mark + QLatin1Char(' ') + LineOf(*run, now), columns).toLocal8Bit() + '\n';
    }
    drawn = true;
    std::fwrite(frame.constData(), 1, std::size_t(frame.size()), out);
    std::fflush(out);
}

}  // namespace quillon::cli
