// The progress lines on a terminal are redrawn in place: each must stay within one row of it.
#include "cli/clioptions.h"
#include "cli/portrun.h"
#include "cli/progressboard.h"
#include "resources/loadtext.h"
#include "sim/modem_simulator.h"
#include "support/ptypair.h"
#include "support/qtprinters.h"

#include <fcntl.h>
#include <sys/ioctl.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

using namespace quillon;
using namespace quillon::cli;

namespace {

TEST(ProgressBoardTest, ALineWiderThanTheTerminalIsCutShort)
{
    SetThreadLanguage(Language::English);
    test::PtyPair terminal;
    constexpr int kColumns = 40;
    const winsize size{24, kColumns, 0, 0};
    ASSERT_EQ(ioctl(terminal.masterFd(), TIOCSWINSZ, &size), 0);
    std::FILE* out = fdopen(open(qPrintable(terminal.slavePath()), O_WRONLY | O_NOCTTY), "w");
    ASSERT_NE(out, nullptr);
    CliOptions options;
    options.command = Command::Show;
    // A port that does not exist fails at once, with a reason wider than the terminal.
    PortRun run(options, QStringLiteral("/nonexistent/serial/ttyUSB0"));
    {
        ProgressBoard board({&run}, true, 0, out);
        board.Start();
        run.Start();
        board.Finish();
    }
    std::fclose(out);
    ASSERT_TRUE(run.Finished());

    // Every line is drawn after "\r\x1b[K" (clear the row) and ends at its '\n'.
    const QList<QByteArray> rows = terminal.readAvailable().split('\n');
    int drawn = 0;
    for (const QByteArray& row : rows) {
        const qsizetype start = row.lastIndexOf("\x1b[K");
        if (start < 0)
            continue;
        ++drawn;
        EXPECT_LT(row.size() - start - 3, kColumns) << row.toStdString();
    }
    EXPECT_EQ(drawn, 2);
}

// A board taller than the terminal could not go back up to its first line: plain lines instead.
TEST(ProgressBoardTest, MorePortsThanTheTerminalHasRowsArePrintedAsTheyChange)
{
    SetThreadLanguage(Language::English);
    test::PtyPair terminal;
    const winsize size{3, 80, 0, 0};
    ASSERT_EQ(ioctl(terminal.masterFd(), TIOCSWINSZ, &size), 0);
    std::FILE* out = fdopen(open(qPrintable(terminal.slavePath()), O_WRONLY | O_NOCTTY), "w");
    ASSERT_NE(out, nullptr);
    CliOptions options;
    options.command = Command::Show;
    std::vector<std::unique_ptr<sim::ModemSimulator>> modems;
    std::vector<std::unique_ptr<PortRun>> runs;
    std::vector<PortRun*> view;
    for (int i = 0; i < 3; ++i) {
        modems.push_back(std::make_unique<sim::ModemSimulator>());
        runs.push_back(std::make_unique<PortRun>(options, QString::fromStdString(modems.back()->portPath())));
        view.push_back(runs.back().get());
    }
    {
        ProgressBoard board(view, true, 0, out);
        board.Start();
        for (PortRun* run : view)
            run->Start();
        board.Finish();
    }
    std::fclose(out);

    const QByteArray printed = terminal.readAvailable();
    EXPECT_FALSE(printed.contains('\x1b')) << printed.toStdString();
    EXPECT_EQ(printed.count("waiting for the modem to be switched on\n"), 3) << printed.toStdString();
}

// The clock of a line runs from the port's start to its end, whenever the board draws it; an ended
// line says only how it ended, since why is printed once below the board.
TEST(ProgressBoardTest, ALinesClockRunsFromThePortsStartToItsEnd)
{
    using namespace std::chrono_literals;
    SetThreadLanguage(Language::English);
    CliOptions options;
    options.command = Command::Show;
    sim::ModemSimulator modem;
    PortRun waiting(options, QString::fromStdString(modem.portPath()));
    PortRun failing(options, QStringLiteral("/nonexistent/ttyUSB9"));
    ProgressBoard board({&waiting, &failing}, false, 0, stderr);
    const auto later = [] { return std::chrono::steady_clock::now() + 75s; };

    // Drawn before the ports start, as the first frame on a terminal is.
    EXPECT_EQ(board.LineOf(waiting, later()).simplified().section(QLatin1Char(' '), 1, 1), "0:00");
    waiting.Start();
    failing.Start();
    ASSERT_TRUE(failing.Finished());
    EXPECT_EQ(board.LineOf(waiting, later()).simplified(), waiting.Name() + " 1:15 waiting for the modem to be switched on");
    EXPECT_EQ(board.LineOf(failing, later()).simplified(), "/nonexistent/ttyUSB9 0:00 FAILED");
}

}  // namespace
