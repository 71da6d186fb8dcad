// One port's run inside this process with short protocol times: the ends of a run that wait on
// those times.
#include "cli/clioptions.h"
#include "cli/portrun.h"
#include "cli/reports.h"
#include "resources/loadtext.h"
#include "sim/modem_simulator.h"
#include "support/ptypair.h"
#include "support/qtprinters.h"

#include <QDir>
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
    // Ten frames of image.
    CliOptions UploadOptions()
    {
        QFile image(folder.filePath("image.bin"));
        EXPECT_TRUE(image.open(QIODevice::WriteOnly));
        image.write(QByteArray(10 * 4096, 'q'));
        CliOptions options;
        options.command = Command::Upload;
        options.file = image.fileName();
        return options;
    }
    static int ThreadCount()
    {
        return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
    }
    static bool DescriptorOpenOn(const QString& path)
    {
        const QFileInfoList links = QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::NoDotAndDotDot);
        return std::any_of(links.begin(), links.end(), [&](const QFileInfo& link) { return link.symLinkTarget() == path; });
    }

    QTemporaryDir folder;
};

// The loader greets, then leaves a frame unanswered: the first one as well as a later one.
TEST_F(PortRunTest, AnUploadEndsWhenTheLoaderStopsAnswering)
{
    for (const int silentFrame : {1, 3}) {
        SCOPED_TRACE(silentFrame);
        sim::ModemSimulator modem(sim::ModemTimings{.listenWindow = 1500ms});
        modem.setTraps({.silentFrame = silentFrame});
        const CliOptions options = UploadOptions();
        PortRun run(options, QString::fromStdString(modem.portPath()), kShortTimes);
        run.Start();
        ASSERT_TRUE(Knocked(modem, 'D'));
        modem.powerOn();

        ASSERT_TRUE(Ended(run)) << run.FramesAcknowledged();
        EXPECT_FALSE(run.Succeeded());
        EXPECT_EQ(run.FramesAcknowledged(), silentFrame - 1);
        EXPECT_TRUE(run.Detail().startsWith(QStringLiteral("the loader did not answer frame %1 of 10").arg(silentFrame)))
            << run.Detail().toStdString();
    }
}

// After its banner the loader owes the rest of its greeting line; one that never ends it ends the port.
TEST_F(PortRunTest, AnUploadEndsWhenTheLoadersGreetingNeverEnds)
{
    test::PtyPair device;
    const CliOptions options = UploadOptions();
    PortRun run(options, device.slavePath(), kShortTimes);
    run.Start();
    QByteArray knocks;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (knocks += device.readAvailable(0ms)).contains('D'); }, 10000));
    device.write("HKestrun Vexomet boot loader");

    ASSERT_TRUE(Ended(run));
    EXPECT_FALSE(run.Succeeded());
    EXPECT_TRUE(run.Detail().startsWith("the loader did not end its greeting")) << run.Detail().toStdString();
}

// Something that opens but is no serial line: the run ends with what to do, once the opening has
// returned, and leaves nothing open.
TEST_F(PortRunTest, APortWhoseLineCannotBeSetUpEndsTheRun)
{
    QFile file(folder.filePath("modem"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("AT\r\nOK\r\n");
    file.close();
    CliOptions options;
    options.command = Command::Show;
    const int threadsBefore = ThreadCount();
    {
        PortRun run(options, file.fileName(), kShortTimes);
        run.Start();
        ASSERT_TRUE(Ended(run));
        EXPECT_FALSE(run.Succeeded());
        EXPECT_EQ(run.Detail(), file.fileName() + " is not a serial port; give the modem's serial device (see 'quillon-cli ports')");
        EXPECT_FALSE(DescriptorOpenOn(file.fileName()));
    }
    EXPECT_EQ(ThreadCount(), threadsBefore);
}

// With --running the listing is asked for at once; a modem that is off never sends it.
TEST_F(PortRunTest, AListingNeverSentSaysWhatToDo)
{
    sim::ModemSimulator modem;
    CliOptions options;
    options.command = Command::Show;
    options.running = true;
    PortRun run(options, QString::fromStdString(modem.portPath()), kShortTimes);
    std::vector<Phase> steps;
    QObject::connect(&run, &PortRun::progressed, [&] { steps.push_back(run.CurrentPhase()); });
    run.Start();

    ASSERT_TRUE(Ended(run));
    EXPECT_FALSE(run.Succeeded());
    EXPECT_TRUE(run.Detail().contains("leave out --running and switch the modem on")) << run.Detail().toStdString();
    // It was never said to wait for the power-on.
    EXPECT_EQ(std::count(steps.begin(), steps.end(), Phase::PowerOn), 0);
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
