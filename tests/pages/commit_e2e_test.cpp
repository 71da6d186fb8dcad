// A whole write against the simulated modem: the page collects, the worker sends, and only what
// the modem confirmed with "OK" stops being different.
#include "core/windowmessage.h"
#include "control/consolesink.h"
#include "control/modemcontrol.h"
#include "settings/devicesettings.h"
#include "pages/simconfiguration.h"
#include "pages/testpage.h"
#include "sim/modem_simulator.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <mutex>

using namespace quillon;
using namespace quillon::test;

namespace {

// Runs a whole save: a page turns edited fields into jobs, a ModemControl sends them to a
// simulated modem, and the console gathers what comes back. Each case spoils the port write in
// another way, then checks that the next collection holds just that command and that a second save
// clears it. A save counts as ended when its closing line reaches the console, so Save counts
// those lines before and after.
class Console : public ConsoleSink {
public:
    void AppendToConsole(int kind, const QByteArray& block) override
    {
        // Text and status blocks are kept as lines without their last byte. Anything else is
        // joined into one buffer, so a text split over two blocks can still be found.
        if (kind == WM_CONSOLE_TEXT || kind == WM_CONSOLE_STATUS)
            lines.push_back(block.chopped(1));
        else
            received += block;
    }
    int Count(const QByteArray& line) const { return int(std::count(lines.begin(), lines.end(), line)); }
    std::vector<QByteArray> lines;
    QByteArray received;
};

// Waits with the event loop running: the worker's console lines need the UI thread.
bool DeviceReceived(const sim::ModemSimulator& modem, const std::string& command)
{
    // Polls for up to 5000 ms and gives false if the command does not turn up. The simulator's
    // commands have no line end, unlike the bytes in a job.
    return QTest::qWaitFor(
        [&] {
            const std::vector<std::string> commands = modem.receivedCommands();
            return std::find(commands.begin(), commands.end(), command) != commands.end();
        },
        5000);
}

struct Outcome {
    // Also the last part of the test's name, so it may hold only letters and digits.
    const char* name;
    // What goes wrong with the port's write; the address write always succeeds.
    std::function<void(sim::ModemSimulator&, ModemControl&)> spoil;
    const char* portInDevice;  // a write that went unanswered was still carried out
};

// GoogleTest finds this by argument lookup and prints the name in failure messages instead of the
// struct's raw bytes.
void PrintTo(const Outcome& outcome, std::ostream* out)
{
    *out << outcome.name;
}

const Outcome kOutcomes[] = {
    {"Error", [](sim::ModemSimulator& modem, ModemControl&) { modem.failCommand("AT+PORT", 3); }, "5001"},
    {"Timeout", [](sim::ModemSimulator& modem, ModemControl&) { modem.dropReply("AT+PORT", 3); }, "6001"},
    {"Cancelled",
     [](sim::ModemSimulator& modem, ModemControl& control) {
         modem.dropReply("AT+PORT", 1);
         // Waiting first makes the cancel hit a write already under way; cleared sooner, the
         // command might not reach the modem, which would then still hold 5001.
         ASSERT_TRUE(DeviceReceived(modem, "AT+PORT=6001"));
         control.ClearJobs();
     },
     "6001"},
};

class CommitEndToEnd : public testing::TestWithParam<Outcome> {
protected:
    static QByteArray NotSaved(int writes) { return LoadText(1470).arg(writes).toUtf8(); }

    void SetUp() override
    {
        ASSERT_TRUE(simulated.Enter(console, [&] { return console.received.contains("MGSM INIT\r\n"); }));
        page.ShowDeviceConfig(QByteArray::fromStdString(modem.listing()));
    }

    std::vector<Job> Collect()
    {
        std::vector<Job> jobs(32);
        int count = 0;
        page.CollectChanges(jobs.data(), 32, &count);
        jobs.resize(std::size_t(count));
        return jobs;
    }

    // Queues the jobs as a save does and waits until the last has run.
    void Save(const std::vector<Job>& jobs, const std::function<void()>& meanwhile = {})
    {
        // Either closing line ends the wait, so a failed save does not run into the timeout. The
        // failure line is matched for one failed write only.
        const auto ended = [&] {
            return console.Count("The configuration has been saved.") + console.Count(NotSaved(1));
        };
        // Lines from an earlier save stay in the console: the second save starts at 1 and waits
        // for 2.
        const int saved = ended();
        control.AddJob(87, {}, {});
        for (const Job& job : jobs)
            control.AddJob(job.type, job.command, job.label);
        control.AddJob(0, {}, {});
        if (meanwhile)
            meanwhile();
        ASSERT_TRUE(QTest::qWaitFor([&] { return ended() > saved; }, 10000));
    }

    Console console;
    SimConfiguration simulated;
    sim::ModemSimulator& modem = simulated.modem;
    ModemControl& control = simulated.control;
    TestPage page{simulated.store};
};

TEST_P(CommitEndToEnd, OnlyAConfirmedWriteStopsBeingSent)
{
    page.edit(kServerIp)->setText("198.51.100.7");
    page.edit(kServerPort)->setText("6001");
    const std::vector<Job> jobs = Collect();
    ASSERT_EQ(jobs.size(), 2u);

    Save(jobs, [&] { GetParam().spoil(modem, control); });
    EXPECT_EQ(modem.value("IPAD"), "198.51.100.7");
    EXPECT_EQ(modem.value("PORT"), GetParam().portInDevice);
    // A save with a write that did not go through never claims success.
    EXPECT_EQ(console.Count(NotSaved(1)), 1);
    EXPECT_EQ(console.Count("The configuration has been saved."), 0);

    // After a timeout or a cancel the modem already holds 6001, yet the port is collected again
    // because no "OK" was seen for it. The address was confirmed and stays out.
    const std::vector<Job> again = Collect();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].command, "AT+PORT=6001\r\n");

    // Removes faults that are still armed, so the repeated write gets its answer.
    modem.clearFaults();
    Save(again);
    EXPECT_EQ(modem.value("PORT"), "6001");
    EXPECT_EQ(console.Count("The configuration has been saved."), 1);
    EXPECT_TRUE(Collect().empty());
}

INSTANTIATE_TEST_SUITE_P(Write, CommitEndToEnd, testing::ValuesIn(kOutcomes),
                         [](const testing::TestParamInfo<Outcome>& info) { return info.param.name; });

}  // namespace
