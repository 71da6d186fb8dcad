// quillon-cli: the modem's settings from a shell, on one port or many at once.
#include "cli/argumentcheck.h"
#include "cli/checkreport.h"
#include "cli/clioptions.h"
#include "cli/paramcatalog.h"
#include "cli/portlisting.h"
#include "cli/portrun.h"
#include "cli/progressboard.h"
#include "cli/reports.h"
#include "resources/loadtext.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <memory>
#include <unistd.h>

using namespace quillon;
using namespace quillon::cli;

namespace {

// The exit code for arguments that cannot be used, and for a `check` that finds a problem. A run
// that started but failed on a port ends with 1 instead.
constexpr int kUsageError = 2;

// Converts to the locale's encoding and writes by length. The flush after each text keeps stdout
// and stderr in the order of the calls when both go to the same place.
void Print(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    std::fflush(stream);
}

// Runs the command on every port at once and waits until each has ended; true when all succeeded.
bool RunOnPorts(QCoreApplication& app, const CliOptions& options, std::vector<std::unique_ptr<PortRun>>& runs)
{
    // `runs` owns the runs and belongs to the caller, since Report reads them after this returns.
    // `view` holds plain pointers in the order of the ports; they stay valid while `runs` grows,
    // because only the owning pointers move.
    std::vector<PortRun*> view;
    for (const QString& port : options.ports) {
        runs.push_back(std::make_unique<PortRun>(options, port));
        view.push_back(runs.back().get());
    }
    const qint64 imageBytes = options.command == Command::Upload ? QFileInfo(options.file).size() : 0;
    // The conversation's lines of --verbose would tear a board redrawn in place.
    ProgressBoard board(view, isatty(STDERR_FILENO) == 1 && !options.verbose, imageBytes);
    // Set to the full count before any run starts. Every run must emit `finished` once: a missing
    // signal would leave the loop below waiting, a second one would end it early.
    int running = int(view.size());
    for (PortRun* run : view)
        QObject::connect(run, &PortRun::finished, &app, [&] {
            if (--running == 0)
                app.quit();
        });
    board.Start();
    for (PortRun* run : view)
        run->Start();
    // A run may finish within Start(). If all did, quit() was called before the loop began and had
    // no effect, so entering exec() now would wait forever.
    if (running > 0)
        app.exec();
    board.Finish();
    return std::all_of(view.begin(), view.end(), [](const PortRun* run) { return run->Succeeded(); });
}

// Results go to stdout and outcomes to stderr, so redirected output holds only what was asked for.
// Backup and upload print nothing to stdout unless --json is given.
void Report(const CliOptions& options, const std::vector<std::unique_ptr<PortRun>>& runs)
{
    std::vector<PortRun*> view;
    for (const auto& run : runs)
        view.push_back(run.get());
    if (options.json)
        Print(stdout, JsonReport(view, options));
    else if (options.command == Command::Show)
        Print(stdout, ShowText(view, options.showSecrets));
    else if (options.command == Command::Set || options.command == Command::Restore)
        Print(stdout, WriteReportText(view, options));
    else if (options.command == Command::Version)
        Print(stdout, VersionText(view));
    // Each port's outcome, once: the board above showed only whether it ended well.
    if (view.size() > 1) {
        Print(stderr, SummaryTable(view));
        return;
    }
    // front() needs at least one run; ParseCommandLine refuses a port command with an empty port
    // list.
    const PortRun& run = *view.front();
    if (run.Succeeded())
        Print(stderr, QStringLiteral("%1: done: %2\n").arg(run.Name(), run.Detail()));
    else
        Print(stderr, QStringLiteral("quillon-cli: %1: %2\n").arg(run.Name(), run.Detail()));
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quillon-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUILLON_VERSION));
    SetThreadLanguage(SystemLanguage());

    CliOptions options;
    const ParseResult parsed = ParseCommandLine(QCoreApplication::arguments(), options);
    if (parsed.next == ParseResult::Next::Exit) {
        Print(stdout, parsed.output);
        return 0;
    }
    if (parsed.next == ParseResult::Next::UsageError) {
        Print(stderr, QStringLiteral("quillon-cli: ") + parsed.output);
        // A script that asked for JSON reads why from it, whatever was wrong with the rest.
        const QStringList arguments = QCoreApplication::arguments();
        if (arguments.contains(QStringLiteral("--json"))) {
            // The command word for the JSON, taken from the raw arguments because parsing failed.
            // For "quillon-cli --json" the first argument is an option, so the word is empty.
            const QString word = arguments.value(1).startsWith(QLatin1Char('-')) ? QString() : arguments.value(1);
            Print(stdout, JsonUsageProblems(word, {parsed.problem}));
        }
        return kUsageError;
    }
    // These three need no port and return here; the other commands go on below.
    switch (options.command) {
    case Command::Ports:
        Print(stdout, options.json ? PortListingJson() : PortListingText());
        return 0;
    case Command::Params:
        Print(stdout, options.json ? ParamCatalogJson() : ParamCatalogText());
        return 0;
    case Command::Check: {
        const CheckReport report = CheckFiles(options.files, options.json);
        Print(stdout, report.output);
        return report.whole ? 0 : kUsageError;
    }
    default:
        break;
    }
    // Must come before the runs are made: it fills `restoreText` in the options they are given.
    // Notes are printed but only problems stop the program.
    const ArgumentVerdict verdict = CheckArguments(options);
    for (const QString& line : verdict.notes + verdict.problems)
        Print(stderr, QStringLiteral("quillon-cli: %1\n").arg(line));
    if (!verdict.problems.isEmpty()) {
        if (options.json)
            Print(stdout, JsonUsageProblems(QString::fromLatin1(CommandWord(options.command)), verdict.problems));
        return kUsageError;
    }
    std::vector<std::unique_ptr<PortRun>> runs;
    const bool succeeded = RunOnPorts(app, options, runs);
    Report(options, runs);
    // One failed port makes the exit code 1, even when the others succeeded.
    return succeeded ? 0 : 1;
}
