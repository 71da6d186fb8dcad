// One port's run inside this process with short protocol times: the ends of a run that wait on
// those times.
#include "cli/clioptions.h"
#include "cli/portrun.h"
#include "resources/loadtext.h"
#include "sim/modem_simulator.h"
#include "support/qtprinters.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace quillon;
using namespace quillon::cli;
using namespace std::chrono_literals;

namespace {

constexpr ProtocolTimes kShortTimes{300ms, 20ms, 10ms, 200ms};

class PortRunTest : public testing::Test {
protected:
    void SetUp() override { SetThreadLanguage(Language::English); }
    static bool Ended(const PortRun& run)
    {
        return QTest::qWaitFor([&] { return run.Finished(); }, 20000);
    }
};

// With --running the listing is asked for at once; a modem that is off never sends it.
TEST_F(PortRunTest, AListingNeverSentSaysWhatToDo)
{
    sim::ModemSimulator modem;
    CliOptions options;
    options.command = Command::Show;
    options.running = true;
    PortRun run(options, QString::fromStdString(modem.portPath()), kShortTimes);
    run.Start();

    ASSERT_TRUE(Ended(run));
    EXPECT_FALSE(run.Succeeded());
    EXPECT_TRUE(run.Detail().contains("leave out --running and switch the modem on")) << run.Detail().toStdString();
}

}  // namespace
