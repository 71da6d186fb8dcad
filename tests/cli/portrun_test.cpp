// One port's run inside this process with short protocol times: the ends of a run that wait on
// those times.
#include "cli/clioptions.h"
#include "cli/portrun.h"
#include "cli/reports.h"
#include "resources/loadtext.h"
#include "sim/modem_simulator.h"
#include "support/qtprinters.h"

#include <QFile>
#include <QTemporaryDir>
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
    // The run's knocks are sent by this thread's event loop, which must go on meanwhile.
    static bool Knocked(const sim::ModemSimulator& modem, char knock)
    {
        return QTest::qWaitFor([&] { return modem.receivedBytes().find(knock) != std::string::npos; }, 10000);
    }
    static bool Ended(const PortRun& run)
    {
        return QTest::qWaitFor([&] { return run.Finished(); }, 20000);
    }
};

TEST_F(PortRunTest, AnUploadEndsWhenTheLoaderStopsAnswering)
{
    sim::ModemSimulator modem(sim::ModemTimings{.listenWindow = 1500ms});
    modem.setTraps({.silentFrame = 3});
    QTemporaryDir folder;
    QFile image(folder.filePath("image.bin"));
    ASSERT_TRUE(image.open(QIODevice::WriteOnly));
    image.write(QByteArray(10 * 4096, 'q'));
    image.close();
    CliOptions options;
    options.command = Command::Upload;
    options.file = image.fileName();
    PortRun run(options, QString::fromStdString(modem.portPath()), kShortTimes);
    run.Start();
    ASSERT_TRUE(Knocked(modem, 'D'));
    modem.powerOn();

    ASSERT_TRUE(Ended(run)) << run.FramesAcknowledged();
    EXPECT_FALSE(run.Succeeded());
    EXPECT_EQ(run.FramesAcknowledged(), 2);
    EXPECT_TRUE(run.Detail().startsWith("the loader did not answer frame 3 of 10")) << run.Detail().toStdString();
}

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

// A write the modem never answers is not called refused: it may have taken the value.
TEST_F(PortRunTest, AWriteNeverAnsweredIsToldApartFromARefusedOne)
{
    sim::ModemSimulator modem;
    modem.dropReply("AT+PHONE1", sim::ModemSimulator::kEveryTime);
    modem.failCommand("AT+MODE", sim::ModemSimulator::kEveryTime);
    CliOptions options;
    options.command = Command::Set;
    options.assignments = {{"PHONE1", "555"}, {"MODE", "UDP"}, {"IPAD", "10.9.9.9"}};
    PortRun run(options, QString::fromStdString(modem.portPath()), kShortTimes);
    run.Start();
    ASSERT_TRUE(Knocked(modem, 's'));
    modem.powerOn();

    ASSERT_TRUE(Ended(run));
    EXPECT_FALSE(run.Succeeded());
    EXPECT_EQ(run.Detail(), "1 written, 1 refused, 1 not answered");
    std::vector<PortRun*> runs{&run};
    EXPECT_EQ(WriteReportText(runs, options),
              "IPAD = 10.9.9.9  written\nMODE = UDP  refused\nPHONE1 = 555  not answered\n");
}

}  // namespace
