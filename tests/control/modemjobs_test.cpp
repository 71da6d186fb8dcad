// The jobs' logic against a scripted link: no port, no worker thread.
#include "control/jobtypes.h"
#include "control/modemjobs.h"
#include "control/timerids.h"
#include "fakejoblink.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace quillon::test {
namespace {

// Runs ModemJobs against a FakeJobLink, which writes down what a job does as lines in events,
// keeps the jobs it queues, and hands out replies from the scripted answers and verdicts. Tests
// compare these lines, so both their text and their order matter.
class ModemJobsTest : public testing::Test {
protected:
    void SetUp() override
    {
        SetThreadLanguage(Language::English);
        jobs.SetCommitHook([this](std::string_view name, const QByteArray&) { committed.emplace_back(name); });
    }
    // Runs a job of the link's current session.
    void Run(Job job)
    {
        // ModemJobs drops jobs of another session, so the job gets the link's current one; a test
        // that needs a stale session calls jobs.Run directly.
        job.session = link.session;
        jobs.Run(job);
    }
    std::vector<int> QueuedTypes() const
    {
        std::vector<int> types;
        for (const Job& job : link.queued) {
            EXPECT_EQ(job.session, link.session) << "job " << job.type;
            types.push_back(job.type);
        }
        return types;
    }
    // The lines from the first one that starts with `first` on.
    QStringList From(const QString& first) const
    {
        for (qsizetype i = 0; i < link.events.size(); ++i)
            if (link.events[i].startsWith(first))
                return link.events.mid(i);
        return {};
    }

    // Must be declared before jobs, which is built on it. Tests reset it by assignment, so the
    // link used by jobs stays the same object, while what ModemJobs itself remembers carries over.
    FakeJobLink link;
    ModemJobs jobs{link, ProtocolTimes{}, Language::English};
    std::vector<std::string> committed;
};

const std::vector<int> kInitialQueries = {111, 110, 108, 107, 104, 102, 103};

TEST_F(ModemJobsTest, HandshakeWaitsForBothBannersThenQueuesTheInitialQueries)
{
    // One verdict for each wait: the first answers CONFIGURE PROGRAM, the second MGSM INIT. The
    // first wait is set up before the probe timer starts, and the timer stops before the second
    // wait.
    link.verdicts = {ReplyState::Matched, ReplyState::Matched};
    Run(Job{kHandshakeJob, {}, "Ready"});
    const QStringList expected = {
        "wait CONFIGURE PROGRAM",
        QStringLiteral("start %1").arg(TIMER_PROBE),
        "info Waiting for the device to be powered on....",
        QStringLiteral("stop %1").arg(TIMER_PROBE),
        "continue MGSM INIT",
        "info Go into configuration mode",
        "ended 112 1",
    };
    EXPECT_EQ(link.events, expected);
    EXPECT_EQ(QueuedTypes(), kInitialQueries);
    EXPECT_EQ(link.queued.front().label, "Check module");
}

TEST_F(ModemJobsTest, HandshakeOutcomes)
{
    struct Case {
        const char* name;
        std::deque<ReplyState> verdicts;
        QStringList endsWith;
        std::vector<int> queued;
    };
    // Only the tail of the event list is compared. Overflow in the first wait queues a new
    // handshake, a cancelled wait queues nothing, and a missing second banner is noted but does
    // not hold back the initial queries.
    const Case cases[] = {
        {"capture full before the banner: start over", {ReplyState::Overflow}, {"stop 100"}, {kHandshakeJob}},
        {"mode left while probing", {ReplyState::Cancelled}, {"stop 100", "info Initialization task"}, {}},
        {"mode left before the second banner",
         {ReplyState::Matched, ReplyState::Cancelled},
         {"continue MGSM INIT", "info Initialization task"},
         {}},
        {"no second banner: goes on all the same",
         {ReplyState::Matched, ReplyState::Waiting},
         {"continue MGSM INIT", "info ^^^^^", "info Go into configuration mode", "ended 112 1"},
         kInitialQueries},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        link = FakeJobLink{};
        link.verdicts = c.verdicts;
        Run(Job{kHandshakeJob, {}, "Ready"});
        EXPECT_EQ(link.events.mid(link.events.size() - c.endsWith.size()), c.endsWith) << link.events.join('|').toStdString();
        EXPECT_EQ(QueuedTypes(), c.queued);
    }
}

TEST_F(ModemJobsTest, AJobOfAnEndedSessionIsDroppedAndAClosedPortDrainsTheQueue)
{
    Job old{kHandshakeJob, {}, "Ready", link.session};
    link.session = 2;
    // Called directly, because the helper would overwrite the old session and the job would run.
    jobs.Run(old);
    EXPECT_TRUE(link.events.isEmpty());

    link.open = false;
    Run(Job{111, {}, "Check module"});
    EXPECT_EQ(link.events, QStringList{"clear"});
}

TEST_F(ModemJobsTest, AListingWithoutItsHeaderIsAskedForAgainThreeTimesThenGivenUp)
{
    // The last round is the one at the limit. With a limit of 3, rounds 0, 1 and 2 queue the
    // listing again with reload 1, 2 and 3, and round 3 gives up with an alert.
    for (int reload = 0; reload <= ModemJobs::kListingReloads; ++reload) {
        SCOPED_TRACE(reload);
        link = FakeJobLink{};
        // The verdict is Ok but the text has no +SHOW: header, so the verdict alone does not make
        // it a listing.
        link.answers = {{ReplyState::Ok, "\r\nOK\r\n"}};
        Job listing{kListingJob, {}, "Read configuration"};
        listing.reload = reload;
        Run(listing);
        if (reload < ModemJobs::kListingReloads) {
            ASSERT_EQ(QueuedTypes(), std::vector<int>{kListingJob});
            EXPECT_EQ(link.queued.front().reload, reload + 1);
            EXPECT_EQ(link.queued.front().label, "Reloading configuration...");
        } else {
            EXPECT_TRUE(link.queued.empty());
            EXPECT_EQ(link.events.last(), "ended 107 0");
            EXPECT_TRUE(link.events[link.events.size() - 2].startsWith("alert The device answered without a settings listing"));
        }
    }
}

TEST_F(ModemJobsTest, AListingFillsThePagesAndSetsReadyInOneStepOnlyInItsSession)
{
    const QByteArray listing = "+SHOW:\r\nGPS Server's Ip: 1.2.3.4\r\nOK\r\n";
    link.answers = {{ReplyState::Ok, listing}};
    Run(Job{kListingJob, {}, "Read configuration"});
    // The pages are filled before the ready switch is set, so ready is not reported while they
    // still hold the old values.
    const QStringList expected = {
        "send AT+SHOW",
        "info Loading configuration...",
        "gps 1",
        "listing " + QString::fromUtf8(listing),
        "ready config 1",
        "info Configuration is loaded successfully.",
    };
    EXPECT_EQ(link.events, expected);

    // Without a host the switch is set all the same.
    link = FakeJobLink{};
    // The gps and listing lines are calls to the host and fall away without one; the ready switch
    // does not depend on it.
    link.withHost = false;
    link.answers = {{ReplyState::Ok, listing}};
    Run(Job{kListingJob, {}, "Read configuration"});
    EXPECT_EQ(link.events, (QStringList{"send AT+SHOW", "info Loading configuration...", "ready config 1",
                                        "info Configuration is loaded successfully."}));

    // Refused: given up at once; cut off with its session: nothing more.
    for (const ReplyState state : {ReplyState::Error, ReplyState::Cancelled}) {
        link = FakeJobLink{};
        link.answers = {{state, {}}};
        Run(Job{kListingJob, {}, "Read configuration"});
        // An Error is final and reported as ended 107 0. After Cancelled not even that is written,
        // since the session the report belongs to is over. Neither asks for a reload, unlike an Ok
        // without the header.
        EXPECT_EQ(link.events.last(), state == ReplyState::Error ? "ended 107 0" : "send AT+SHOW");
        EXPECT_TRUE(link.queued.empty());
    }
}

TEST_F(ModemJobsTest, SaveWritesWhatChangedBetweenItsLinesAndCommitsOnlyConfirmedWrites)
{
    link.changes = {Job{1, "AT+GPSTRAN=1\r\n", "GPS channel"}, Job{2, "AT+GPSTMOD=0\r\n", "GPS protocol"}};
    // The changed parameters are placed between a start and an end job, which is how the end job
    // can sum up the writes in between.
    jobs.QueueSave();
    ASSERT_EQ(QueuedTypes(), (std::vector<int>{kSaveStartJob, 1, 2, kSaveEndJob}));

    link.answers = {{ReplyState::Ok, {}}, {ReplyState::Error, {}}};
    for (Job job : link.queued)
        Run(job);
    // Each written line carries the job type and the outcome, 3 after the Ok and 4 after the
    // Error. One refusal out of two writes gives the 1 in the alert and the failed end, ended 0 0.
    EXPECT_EQ(From("info Save configuration..."),
              (QStringList{"info Save configuration...", "send AT+GPSTRAN=1", "written 1 3", "send AT+GPSTMOD=0", "written 2 4",
                           "alert The configuration was not saved completely: 1 parameter(s) were not written. Press "
                           "SaveConfig to send them again.",
                           "ended 0 0"}));
    EXPECT_EQ(committed, std::vector<std::string>{"GPSTRAN"});

    // The next save counts afresh.
    link.events.clear();
    // The jobs object is still the one that counted a failure above. That count has to start again
    // with the new save, or this one would end with the alert too.
    link.answers = {{ReplyState::Ok, {}}};
    for (const int type : {kSaveStartJob, 2, kSaveEndJob})
        Run(Job{type, type == 2 ? "AT+GPSTMOD=0\r\n" : "", {}});
    EXPECT_EQ(link.events.mid(link.events.size() - 2), (QStringList{"info The configuration has been saved.", "ended 0 1"}));
}

TEST_F(ModemJobsTest, RestoreFillsThePagesThenSavesOrStopsAtAFileWithoutSettings)
{
    QTemporaryDir dir;
    const QString good = dir.filePath("good.txt");
    const QString empty = dir.filePath("empty.txt");
    for (const auto& [path, text] : {std::pair{good, QByteArray("Server's Ip: 1.2.3.4\r\n")}, std::pair{empty, QByteArray("hello\r\n")}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    link.changes = {Job{1, "AT+GPSTRAN=1\r\n", "GPS channel"}};
    Run(Job{kRestoreJob, QFile::encodeName(good), "Restore"});
    EXPECT_EQ(From("file"), (QStringList{"file Server's Ip: 1.2.3.4\r\n", "ready config 1",
                                         "info Configuration have been read successfully.", "ended 91 1"}));
    // A restore only fills the pages; the save queued after it is what sends the changed values to
    // the device.
    EXPECT_EQ(QueuedTypes(), (std::vector<int>{kSaveStartJob, 1, kSaveEndJob}));

    link = FakeJobLink{};
    Run(Job{kRestoreJob, QFile::encodeName(empty), "Restore"});
    EXPECT_EQ(link.events.last(), "ended 91 0");
    EXPECT_EQ(link.events[link.events.size() - 2], "alert Restore from " + empty + " failed: the file holds no setting line.");
    EXPECT_TRUE(link.queued.empty());
}

TEST_F(ModemJobsTest, UpgradeJobsStartAndStopTheTransfer)
{
    Run(Job{kUpgradeStartJob, "/tmp/image.bin", "Upgrade"});
    EXPECT_EQ(link.events, QStringList{"upgrade /tmp/image.bin"});
    EXPECT_TRUE(link.queued.empty());

    // An image that does not open is followed by the stop.
    link.upgradeOpens = false;
    Run(Job{kUpgradeStartJob, "/tmp/missing.bin", "Upgrade"});
    ASSERT_EQ(QueuedTypes(), std::vector<int>{kUpgradeStopJob});
    EXPECT_EQ(link.queued.front().label, "Stop upgrading");

    link.events.clear();
    Run(Job{kUpgradeStopJob, {}, "Stop upgrading"});
    EXPECT_EQ(link.events, QStringList{"upgrade active 0"});
}

TEST_F(ModemJobsTest, RestartInCommunicationModeWaitsForTheEscapeAnswer)
{
    link.mode = WorkingMode::Communication;
    // In communication mode AT+RESET is refused with an alert until the escape --- has been
    // answered Ok; the single event shows that nothing was sent.
    Run(Job{kRestartJob, {}, "Restart"});
    ASSERT_EQ(link.events.size(), 1);
    EXPECT_TRUE(link.events.front().startsWith("alert AT+RESET was not sent"));

    link.events.clear();
    // One answer is for the escape, the other for AT+RESET. After the restart the job enters
    // communication mode again.
    link.answers = {{ReplyState::Ok, {}}, {ReplyState::Ok, {}}};
    Run(Job{kEnterAtJob, {}, "Enter AT"});
    Run(Job{kRestartJob, {}, "Restart"});
    EXPECT_EQ(link.events, (QStringList{"send ---", "send AT+RESET", "enter communication"}));

    // A mode entered since sends the device back to data.
    link.events.clear();
    // Entering a mode makes ModemJobs forget the answered escape, so the next restart is refused
    // as at the beginning.
    jobs.ModeEntered();
    Run(Job{kRestartJob, {}, "Restart"});
    EXPECT_TRUE(link.events.front().startsWith("alert AT+RESET was not sent"));
}

// The session ends as the fake writes down a chosen line: the job changes nothing of the window
// after it, and what it queues stays in its own, ended, session.
TEST_F(ModemJobsTest, AJobWhoseSessionEndsMeanwhileLeavesTheWindowAlone)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("backup.txt");
    QFile backup(file);
    ASSERT_TRUE(backup.open(QIODevice::WriteOnly) && backup.write("Server's Ip: 1.2.3.4\r\n") > 0);
    backup.close();
    const QByteArray listing = "+SHOW:\r\nServer's Ip: 1.2.3.4\r\nOK\r\n";
    struct Case {
        const char* name;
        Job job;
        std::deque<FakeJobLink::Answer> answers;
        std::deque<ReplyState> verdicts;
        QString endAt;  // also the last line
        std::vector<int> queued;
    };
    // Some jobs still queue followers after the end: a listing without its header asks for its
    // reload, and a handshake queues the initial queries. They keep session 1, so Run drops them
    // once the link is in session 2.
    const Case cases[] = {
        {"listing", {kListingJob, {}, "Read"}, {{ReplyState::Ok, listing}}, {}, "info Loading configuration...", {}},
        {"listing reload", {kListingJob, {}, "Read"}, {{ReplyState::Ok, "OK\r\n"}}, {}, "send AT+SHOW", {kListingJob}},
        {"handshake", {kHandshakeJob, {}, "Ready"}, {}, {ReplyState::Matched, ReplyState::Matched},
         "info Go into configuration mode", kInitialQueries},
        {"handshake start over", {kHandshakeJob, {}, "Ready"}, {}, {ReplyState::Overflow}, "stop 100", {kHandshakeJob}},
        {"restore", {kRestoreJob, QFile::encodeName(file), "Restore"}, {}, {}, "info Reading configuration from file...", {}},
        {"restart", {kRestartJob, {}, "Restart"}, {{ReplyState::Ok, {}}}, {}, "send AT+RESET", {}},
        {"communication", {kCommunicationJob, {}, {}}, {}, {}, "info Enter communication mode", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        link = FakeJobLink{};
        link.answers = c.answers;
        link.verdicts = c.verdicts;
        // Set after the link is replaced, as the assignment would drop it. It fires while the job
        // is inside the call that writes the line, so the job must check its session again after
        // that call.
        link.onEvent = [&](const QString& event) {
            if (event == c.endAt)
                link.session = 2;
        };
        Job job = c.job;
        job.session = 1;
        jobs.Run(job);
        EXPECT_EQ(link.events.last(), c.endAt) << link.events.join('|').toStdString();
        std::vector<int> queued;
        for (const Job& next : link.queued) {
            EXPECT_EQ(next.session, 1);
            queued.push_back(next.type);
        }
        EXPECT_EQ(queued, c.queued);
    }
}

}  // namespace
}  // namespace quillon::test
