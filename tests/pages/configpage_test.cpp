// The page framework on a small page: write-if-changed, the record array, the way from another
// thread to the page, Enter, scrolling, the wheel over lists and texts.
#include "core/windowmessage.h"
#include "control/job.h"
#include "control/modemcontrol.h"
#include "pages/ipaddresscontrol.h"
#include "pages/pagescrollarea.h"
#include "settings/devicesettings.h"
#include "pages/testpage.h"
#include "resources/loadtext.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QThread>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <thread>

using namespace quillon;
using namespace quillon::test;

namespace {

// The labels are padded and the replacements below search for exact bytes, so a changed column
// width here must be followed in the tests that call Changed. The values are the starting point of
// most tests: two servers, port 5001, work mode TCPLONG, EXFUN 3.
const QByteArray kListing =
    "+SHOW:\r\n"
    "Total Servers                     : 2\r\n"
    "Server's Ip                       : 203.0.113.10\r\n"
    "Server's Port                     : 5001\r\n"
    "Dns Server's Ip                   : 8.8.8.8\r\n"
    "Work Mode                         : TCPLONG\r\n"
    "Serial port commu mode            : 8-EVN-1\r\n"
    "EXFUN                             : 3\r\n"
    "sms hex                           : 1\r\n"
    "LCP ECHO                          : 0\r\n"
    "OK\r\n";

// Takes the listing by value, so kListing stays as it is for the next test. Every occurrence of
// `line` is replaced. A `line` that does not match byte for byte, padding included, returns the
// listing unchanged, and the test then sees no difference.
QByteArray Changed(QByteArray listing, const QByteArray& line, const QByteArray& newLine)
{
    return listing.replace(line, newLine);
}

class ConfigPage : public testing::Test {
protected:
    // The language belongs to the thread, so one set by an earlier test would still hold here. The
    // page is a member and already built when this runs; a test that checks label texts therefore
    // calls ApplyLanguage first.
    void SetUp() override { SetThreadLanguage(Language::English); }

    // Runs one collection and cuts the records down to the count reported. A collection also notes
    // each command as pending in the store. Until CommitPending confirms it, the same difference
    // is collected again by the next call.
    std::vector<Job> Collect(int capacity = 32)
    {
        std::vector<Job> jobs(std::size_t(std::max(capacity, 0)));
        // A count left unwritten stays -1, which as a size is far too large for resize and makes
        // it throw, so the failure cannot pass for an empty result.
        int count = -1;
        page.CollectChanges(jobs.data(), capacity, &count);
        jobs.resize(std::size_t(count));
        return jobs;
    }
    static std::vector<QByteArray> Commands(const std::vector<Job>& jobs)
    {
        std::vector<QByteArray> commands;
        for (const Job& job : jobs)
            commands.push_back(job.command);
        return commands;
    }

    // Declared before the page because the page works on this store by reference: members are
    // built in this order and destroyed in reverse, so the store outlives the page.
    DeviceSettings store;
    TestPage page{store};
};

TEST_F(ConfigPage, ListingFillsEveryKind)
{
    page.ShowDeviceConfig(kListing);
    EXPECT_EQ(page.combo(kServerCount)->currentText(), "2");
    EXPECT_EQ(page.edit(kServerIp)->text(), "203.0.113.10");
    EXPECT_EQ(page.ip(kDns)->text(), "8.8.8.8");
    // The list holds the mode by position: TCPLONG is index 6, and further down index 3 is written
    // as UDP and index 2 as TCP. Reordering the list's items breaks these tests.
    EXPECT_EQ(page.combo(kWorkMode)->currentIndex(), 6);
    EXPECT_EQ(page.combo(kFrameFormat)->currentText(), "8-EVN-1");
    EXPECT_EQ(page.combo(kKeepMode)->currentText(), "TTL");
    EXPECT_EQ(page.combo(kSmsFormat)->currentText(), "HEX");
    EXPECT_EQ(page.combo(kLcpEcho)->currentText(), "Disable");
}

// ShowDeviceConfig fills the controls and also records the values as last known in the store. Both
// sides then agree, so there is nothing to write.
TEST_F(ConfigPage, FreshListingYieldsNoCommand)
{
    page.ShowDeviceConfig(kListing);
    EXPECT_TRUE(Collect().empty());
}

// The port has been typed but never reported by the device, so there is no known value to compare
// it with, and it yields no command. The only label present ends with the text itself, which
// checks that reading stops at the end of the data.
TEST_F(ConfigPage, MissingLabelsKeepTheControlAndWriteNothing)
{
    page.edit(kServerPort)->setText("7000");
    page.ShowDeviceConfig("+SHOW:\r\nLCP ECHO: 1");  // no line end after the only label
    EXPECT_EQ(page.edit(kServerPort)->text(), "7000");
    EXPECT_TRUE(Collect().empty());
}

TEST_F(ConfigPage, BackupWithThreeDifferencesGivesThreeCommandsInRowOrder)
{
    page.ShowDeviceConfig(kListing);
    // The replacement drops the padding before the colon, so the fill must find the value whatever
    // the column width. The three edits are made in the order echo, address, EXFUN, while the
    // commands are expected as address, EXFUN, echo: the rows decide the order, not the text.
    QByteArray backup = Changed(kListing, "LCP ECHO                          : 0", "LCP ECHO: 1");
    backup = Changed(backup, ": 203.0.113.10", ": 203.0.113.99");
    backup = Changed(backup, "EXFUN                             : 3", "EXFUN: 4");
    page.LoadConfigText(backup);
    EXPECT_EQ(store.Text("IPAD").lastKnown, "203.0.113.10") << "a backup never touches the store";

    const std::vector<Job> jobs = Collect();
    ASSERT_EQ(jobs.size(), 3u);
    // Only the three differing rows appear. The port, DNS, mode and other values in the backup
    // equal what the device reported and are left out.
    EXPECT_EQ(Commands(jobs), (std::vector<QByteArray>{"AT+IPAD=203.0.113.99\r\n", "AT+EXFUN=4\r\n",
                                                       "AT+ECHOENABLE=1\r\n"}));
    EXPECT_EQ(jobs[0].type, 85);
    EXPECT_EQ(jobs[0].label, "SetMainIP");
    EXPECT_EQ(jobs[1].type, 48);
    EXPECT_EQ(jobs[2].type, 47);

    // The worker commits what the device confirmed; the one that failed is sent again.
    store.CommitPending("IPAD", jobs[0].command);
    store.CommitPending("ECHOENABLE", jobs[2].command);
    EXPECT_EQ(Commands(Collect()), std::vector<QByteArray>{"AT+EXFUN=4\r\n"});
    store.CommitPending("EXFUN", jobs[1].command);
    EXPECT_TRUE(Collect().empty());
}

TEST_F(ConfigPage, EveryKindFormatsItsArgument)
{
    page.ShowDeviceConfig(kListing);
    page.combo(kServerCount)->setCurrentIndex(5);
    page.ip(kDns)->setAddress(0x08080804);
    page.combo(kWorkMode)->setCurrentIndex(3);
    page.combo(kFrameFormat)->setCurrentIndex(3);
    page.combo(kKeepMode)->setCurrentIndex(0);
    page.combo(kSmsFormat)->setCurrentIndex(0);
    const std::vector<Job> jobs = Collect();
    // What is sent need not look like what is shown. The frame format is listed as 8-EVN-1 but
    // index 3 goes out as 7N1, and the keep mode, shown as a word such as TTL, goes out as its
    // number.
    EXPECT_EQ(Commands(jobs), (std::vector<QByteArray>{"AT+SVRCNT=5\r\n", "AT+DNSSVR=8.8.8.4\r\n", "AT+MODE=UDP\r\n",
                                                       "AT+SERMODE=7N1\r\n", "AT+EXFUN=0\r\n", "AT+HEXSMS=0\r\n"}));
    ASSERT_EQ(jobs.size(), 6u);
    EXPECT_EQ(jobs[1].label, "SetMainDNS");
    EXPECT_EQ(jobs[3].label, "SetSerialExtend");
}

TEST_F(ConfigPage, ListWithoutSelectionWritesNothingUntilTheUserPicks)
{
    page.ShowDeviceConfig(kListing);
    // A mode the list does not contain clears the selection instead of keeping TCPLONG. An empty
    // selection differs from the last known value too, yet it must not become a command with no
    // usable argument.
    page.LoadConfigText(Changed(kListing, "TCPLONG", "NOSUCHMODE"));
    EXPECT_EQ(page.combo(kWorkMode)->currentIndex(), -1);
    EXPECT_TRUE(Collect().empty());
    page.combo(kWorkMode)->setCurrentIndex(2);
    EXPECT_EQ(Commands(Collect()), std::vector<QByteArray>{"AT+MODE=TCP\r\n"});
}

// Four rows differ but only two records are offered. The first two in row order, server count and
// address, are delivered, and collection stops before the port.
TEST_F(ConfigPage, CapacitySmallerThanThePage)
{
    page.ShowDeviceConfig(kListing);
    page.combo(kServerCount)->setCurrentIndex(0);
    page.edit(kServerIp)->setText("1.1.1.1");
    page.edit(kServerPort)->setText("1");
    page.combo(kLcpEcho)->setCurrentIndex(1);

    // The third record lies past the capacity given below and carries recognisable values, so a
    // write beyond the limit would show.
    Job jobs[3] = {{}, {}, {7, "spare", "spare"}};
    int count = -1;
    page.CollectChanges(jobs, 2, &count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(jobs[0].command, "AT+SVRCNT=0\r\n");
    EXPECT_EQ(jobs[1].command, "AT+IPAD=1.1.1.1\r\n");
    EXPECT_EQ(jobs[2].command, "spare") << "records beyond the capacity stay as they were";
    EXPECT_EQ(store.Text("PORT").pending, QByteArray()) << "rows after the stop are not collected";

    // The count still holds 2 from the call above, so reading 0 shows that a capacity of zero is
    // reported as an empty result rather than ignored.
    page.CollectChanges(jobs, 0, &count);
    EXPECT_EQ(count, 0);
    page.CollectChanges(jobs, -1, &count);
    EXPECT_EQ(count, 0);
}

// With either pointer missing, the call does nothing at all: the count is not even set to 0, and
// the changed address is not marked pending, so a later valid call can still collect it.
TEST_F(ConfigPage, AbsentArrayOrCountTouchesNothing)
{
    page.ShowDeviceConfig(kListing);
    page.edit(kServerIp)->setText("1.1.1.1");
    int count = 5;
    page.CollectChanges(nullptr, 32, &count);
    EXPECT_EQ(count, 5);
    Job job{7, "spare", "spare"};
    page.CollectChanges(&job, 1, nullptr);
    EXPECT_EQ(job.command, "spare");
    EXPECT_EQ(store.Text("IPAD").pending, QByteArray());
}

// One change for two records. The first is overwritten completely, type included, whatever it held
// before; the second keeps its old content, so a caller must read no further than the count.
TEST_F(ConfigPage, UnclaimedRecordsAreReusedAndRecordsBeyondCountKept)
{
    page.ShowDeviceConfig(kListing);
    page.edit(kServerPort)->setText("6000");
    Job jobs[2] = {{1, "first", "first"}, {2, "second", "second"}};
    int count = 0;
    page.CollectChanges(jobs, 2, &count);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(jobs[0].command, "AT+PORT=6000\r\n");
    EXPECT_EQ(jobs[0].type, 84);
    EXPECT_EQ(jobs[1].command, "second");
}

// The base class on its own leaves its arguments alone, so a page that handles only some
// operations can rely on the others having no effect. The count stays 3 rather than becoming 0.
TEST_F(ConfigPage, BaseOperationsDoNothing)
{
    CDialogConfigEx base(store);
    Job job{7, "spare", "spare"};
    int count = 3;
    base.LoadConfigText(kListing);
    base.ShowDeviceConfig(kListing);
    base.CollectChanges(&job, 1, &count);
    base.ApplyLanguage();
    base.OnControlsEnabled(true);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(job.command, "spare");
}

TEST_F(ConfigPage, FillOrderMayDifferFromCollectionOrder)
{
    // Two rows on one edit: the one filled last shows.
    const ParamRow rows[] = {
        {.control = kServerIp, .listingLabel = "Server's Ip", .format = "AT+IPAD=%s\r\n", .jobType = 85, .fill = 2},
        {.control = kServerIp, .listingLabel = "Server's Port", .format = "AT+PORT=%s\r\n", .jobType = 84, .fill = 1},
    };
    ParamTable(page, rows, store).Fill(kListing);
    EXPECT_EQ(page.edit(kServerIp)->text(), "203.0.113.10");
}

// A number without a control gives null, so callers must check. The number in decimal is also the
// widget's object name, which lets findChild reach the same widget.
TEST_F(ConfigPage, ControlNumbersReachTheWidgets)
{
    EXPECT_NE(qobject_cast<QComboBox*>(page.control(kLcpEcho)), nullptr);
    EXPECT_NE(qobject_cast<IpAddressControl*>(page.control(kDns)), nullptr);
    EXPECT_EQ(page.control(9999), nullptr);
    EXPECT_EQ(page.findChild<QWidget*>(QString::number(kDns)), page.control(kDns));
}

TEST_F(ConfigPage, LanguageRelabelsWithoutTouchingValues)
{
    page.ShowDeviceConfig(kListing);
    page.ApplyLanguage();
    auto* group = qobject_cast<QGroupBox*>(page.control(kGroup));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title(), "Server IP and PORT");
    // The switch alone changes no label: the texts are loaded again by the ApplyLanguage call that
    // follows. The later empty collection shows that relabelling kept the lists' selections as
    // well as the edits' texts.
    SetThreadLanguage(Language::Chinese);
    page.ApplyLanguage();
    EXPECT_EQ(group->title(), "服务器地址和端口");
    EXPECT_EQ(page.edit(kServerIp)->text(), "203.0.113.10");
    EXPECT_TRUE(Collect().empty());
}

TEST_F(ConfigPage, EnterInsideAPageClosesNothing)
{
    // Enter in a dialog presses its default button, which here closes the window.
    QDialog window;
    // The layout is built on the window, so the hosted page and the button become its children and
    // are deleted with it. They are therefore created with new and never deleted here.
    auto* layout = new QVBoxLayout(&window);
    auto* hosted = new TestPage(store);
    layout->addWidget(hosted);
    auto* close = new QPushButton("Close");
    close->setDefault(true);
    QObject::connect(close, &QPushButton::clicked, &window, &QDialog::accept);
    layout->addWidget(close);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // A key that an edit or a list leaves unhandled travels up through its parents to the dialog.
    // The page has to stop both the main Enter key and the keypad one on that way, for either kind
    // of control.
    for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClick(hosted->edit(kServerPort), Qt::Key(key));
        QTest::keyClick(hosted->combo(kWorkMode), Qt::Key(key));
    }
    EXPECT_TRUE(window.isVisible());
    // accept() would have set the result to 1, so 0 shows the default button was not pressed even
    // for a moment.
    EXPECT_EQ(window.result(), 0);
}

// How far one wheel notch scrolls a page: the desktop's lines per notch, in lines of the page's font.
int WheelNotch(const QWidget* page)
{
    // With three lines per notch and a line spacing of 15 pixels this gives 45.
    return QApplication::wheelScrollLines() * page->fontMetrics().lineSpacing();
}

// The delta is in angle units, 120 to a notch, and a negative one turns down. The pixel delta is
// left empty so that the angle alone decides the distance. The event goes to the viewport, where a
// scroll area receives its wheel input.
void TurnWheel(PageScrollArea* area, int delta)
{
    const QPointF at(20, 20);
    QWheelEvent event(at, area->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(area->viewport(), &event);
}

TEST_F(ConfigPage, TallPageScrollsByLinesNotchesAndPages)
{
    page.resize(300, 100);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    auto* area = page.findChild<PageScrollArea*>();
    ASSERT_NE(area, nullptr);
    QScrollBar* bar = area->verticalScrollBar();
    const int notch = WheelNotch(&page);
    ASSERT_GT(notch, 30) << "a notch is lines of text, not a few pixels";
    // Each case starts at half the range and moves up to two notches, so the whole range must
    // exceed four; otherwise a case would stop at an end and measure too little.
    ASSERT_GT(bar->maximum(), 4 * notch) << "the page must be taller than its area for this test";

    struct Case {
        const char* name;
        std::vector<int> deltas;
        int moved;
    };
    // Three steps of -40 add up to the -120 of one notch, so they must scroll as far together.
    // Parts of a notch may not be lost between events, as they would be if each event were rounded
    // down to whole notches.
    const Case cases[] = {
        {"one notch down", {-120}, notch},
        {"one notch up", {120}, -notch},
        {"two notches at once", {-240}, 2 * notch},
        {"a notch in three fine steps", {-40, -40, -40}, notch},
        {"a zero delta", {0}, 0},
    };
    for (const Case& each : cases) {
        // Starting each case from the middle leaves room in both directions and keeps one case's
        // movement out of the next.
        bar->setValue(bar->maximum() / 2);
        const int from = bar->value();
        for (int delta : each.deltas)
            TurnWheel(area, delta);
        EXPECT_NEAR(bar->value() - from, each.moved, 1) << each.name;
    }

    bar->setValue(0);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(bar->value(), page.fontMetrics().lineSpacing()) << "an arrow moves one line";
    bar->setValue(0);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(bar->value(), area->viewport()->height()) << "a page step moves what is visible";
}

TEST_F(ConfigPage, ClickOnTheBackgroundTakesTheFocus)
{
    page.show();
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    // The focus is first put on an edit, so the click has to move it for the check to pass. A
    // widget has the focus only in an active window, hence the wait above.
    page.edit(kServerIp)->setFocus();
    auto* area = page.findChild<PageScrollArea*>();
    QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(area->hasFocus());
}

// Turns the wheel one notch down over `target` as the window system delivers it: unlike an event
// sent from code, it goes on to the parents when the target leaves it.
void WheelDownOver(QWidget* target)
{
    const QPointF at = QRectF(target->rect()).center();
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // QApplication passes an unaccepted wheel event on to the parents only when it is marked
    // spontaneous. It is then handed to notify directly, because sendEvent would clear the mark
    // again.
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(target, &event);
}

TEST_F(ConfigPage, WheelOverAListChangesItOnlyWhenItHasTheFocus)
{
    page.resize(300, 120);
    page.show();
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    page.ShowDeviceConfig(kListing);
    QScrollBar* bar = page.findChild<PageScrollArea*>()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the page must be taller than its area for this test";
    QComboBox* list = page.combo(kServerCount);
    ASSERT_EQ(list->currentIndex(), 2);

    // With the focus elsewhere the list must leave the event unaccepted, so that it climbs to the
    // scroll area. The bar starts at 0 and ends exactly one notch down, while the list stays at
    // index 2.
    page.edit(kServerIp)->setFocus();
    WheelDownOver(list);
    EXPECT_EQ(list->currentIndex(), 2) << "a list without the focus keeps its value";
    EXPECT_EQ(bar->value(), WheelNotch(&page)) << "and the page scrolls instead";

    list->setFocus();
    ASSERT_TRUE(list->hasFocus());
    WheelDownOver(list);
    EXPECT_EQ(list->currentIndex(), 3);
    // The list used the event this time, so the bar still stands where the first turn left it: one
    // event either changes the list or scrolls the page, not both.
    EXPECT_EQ(bar->value(), WheelNotch(&page));
}

// The way from the worker to the page.

// Notes the thread each operation's work ran on.
class ProbePage : public CDialogConfigEx {
public:
    using CDialogConfigEx::CDialogConfigEx;
    // Atomic because it is written on the thread that does the work and read on the worker that
    // asked for it.
    std::atomic<QThread*> workedOn{nullptr};

protected:
    void FillFromBackup(QByteArrayView) override { Note(); }
    void FillFromDevice(QByteArrayView) override { Note(); }
    void ChangesToJobs(Job*, int, int*) override { Note(); }
    void RelabelControls() override { Note(); }
    void AfterControlsEnabled(bool) override { Note(); }

private:
    // The overrides above touch no widget, so they can run on any thread. A call made on the wrong
    // thread is recorded instead of causing trouble of its own.
    void Note() { workedOn = QThread::currentThread(); }
};

class PageFromAnotherThread : public ConfigPage {
protected:
    void SetUp() override
    {
        ConfigPage::SetUp();
        // The runner refers to `control`, a member of this fixture that is destroyed before the
        // base's page. The pages may therefore ask for work on the UI thread only while a test is
        // running.
        const auto runner = [this](std::function<void()> action) { return control.RunOnUiThread(std::move(action)); };
        page.SetUiRunner(runner);
        probe.SetUiRunner(runner);
    }
    // Runs `call` on a worker thread and waits for it, serving the UI thread meanwhile.
    static void FromWorker(const std::function<void()>& call)
    {
        std::atomic<bool> returned{false};
        std::thread worker([&] {
            call();
            returned = true;
        });
        // Waiting this way keeps handling events, and the worker's request arrives as one. Joining
        // at once would block this thread while the worker waits for it, and neither would go on.
        EXPECT_TRUE(QTest::qWaitFor([&] { return returned.load(); }, 5000));
        worker.join();
    }
    ModemControl control{store, ProtocolTimes{}, Language::English};
    ProbePage probe{store};
};

TEST_F(PageFromAnotherThread, EveryOperationWorksOnTheUiThreadAndIsDoneWhenItReturns)
{
    const std::pair<const char*, std::function<void(CDialogConfigEx&)>> operations[] = {
        {"LoadConfigText", [](CDialogConfigEx& p) { p.LoadConfigText(kListing); }},
        {"ShowDeviceConfig", [](CDialogConfigEx& p) { p.ShowDeviceConfig(kListing); }},
        {"CollectChanges",
         [](CDialogConfigEx& p) {
             Job job;
             int count = 0;
             p.CollectChanges(&job, 1, &count);
         }},
        {"ApplyLanguage", [](CDialogConfigEx& p) { p.ApplyLanguage(); }},
        {"OnControlsEnabled", [](CDialogConfigEx& p) { p.OnControlsEnabled(true); }},
    };
    for (const auto& [name, operation] : operations) {
        // Cleared before each round, so that the thread noted by the previous operation cannot
        // pass for the result of this one.
        probe.workedOn = nullptr;
        QThread* seenOnReturn = nullptr;
        FromWorker([&] {
            operation(probe);
            // Read on the worker as soon as the call is back. If the operation only queued its
            // work and returned, this could still be null.
            seenOnReturn = probe.workedOn;
        });
        EXPECT_EQ(seenOnReturn, QThread::currentThread()) << name;
    }
}

TEST_F(PageFromAnotherThread, ListingFromTheWorkerFillsOnTheUiThreadBeforeReturning)
{
    QThread* filledOn = nullptr;
    // Connected without a receiver object, the function runs directly on whichever thread changes
    // the text, so it records where the fill took place.
    QObject::connect(page.edit(kServerIp), &QLineEdit::textChanged, [&] { filledOn = QThread::currentThread(); });
    QString shownWhenReturned;
    FromWorker([&] {
        page.ShowDeviceConfig(kListing);
        // Read on the worker right after the call: the fill must be complete by now.
        shownWhenReturned = page.edit(kServerIp)->text();
    });
    EXPECT_EQ(filledOn, QThread::currentThread());
    EXPECT_EQ(shownWhenReturned, "203.0.113.10");
    EXPECT_EQ(store.Text("IPAD").lastKnown, "203.0.113.10");
}

TEST_F(PageFromAnotherThread, CollectionFromAnotherThreadFillsTheCallersRecords)
{
    page.ShowDeviceConfig(kListing);
    page.edit(kServerPort)->setText("6000");
    Job jobs[32];
    int count = 0;
    // The records and the count live on this thread's stack and are filled through the caller's
    // pointers. FromWorker joins the worker before returning, so they are complete when read
    // below.
    FromWorker([&] { page.CollectChanges(jobs, 32, &count); });
    ASSERT_EQ(count, 1);
    EXPECT_EQ(jobs[0].command, "AT+PORT=6000\r\n");
}

// Plays an owner that shuts down (closes its gate) just as the page's request reaches it.
class ClosingOwner : public QObject {
public:
    // Shared, because the sending side is given the gate as well and may still be using it when
    // the owner is gone.
    std::shared_ptr<SendGate> gate = std::make_shared<SendGate>();
    std::atomic<bool> requestArrived{false};

protected:
    bool event(QEvent* event) override
    {
        WindowMessage* message = WindowMessage::From(event);
        if (!message)
            return QObject::event(event);
        // The order is the point of the test: the gate closes first and the message is run
        // afterwards, so run() must find it closed and leave the page's action undone. Other
        // events were already passed to QObject above.
        gate->close();
        requestArrived = true;
        message->run();
        return true;
    }
};

TEST_F(ConfigPage, OwnerShuttingDownLetsTheCallerGoWithoutRunning)
{
    ClosingOwner owner;
    page.SetUiRunner([&](std::function<void()> action) { return SendToOwner(&owner, std::move(action), owner.gate); });
    std::atomic<bool> returned{false};
    std::thread worker([&] {
        page.ShowDeviceConfig(kListing);
        returned = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return owner.requestArrived.load(); }, 5000));
    // A plain join is enough here, since the closed gate must release the waiting caller without
    // any further event being served. If it did not, the test would hang at this line.
    worker.join();
    EXPECT_TRUE(returned);
    EXPECT_EQ(page.edit(kServerIp)->text(), "");
    EXPECT_EQ(store.Text("IPAD").lastKnown, QByteArray());
}

TEST_F(ConfigPage, ARequestRefusedOrDroppedUnrunLeavesThePageAsItWas)
{
    const CDialogConfigEx::UiRunner runners[] = {
        nullptr,
        // A runner may answer true for an action it discarded (its receiver went away).
        [](std::function<void()>) { return true; },
    };
    // Neither runner hands work to this thread, so joining without serving events cannot block.
    // With no runner at all the page must not fall back to filling itself on the worker, and an
    // answer of true must not be taken as proof that the action ran.
    for (const auto& runner : runners) {
        page.SetUiRunner(runner);
        std::thread worker([&] { page.ShowDeviceConfig(kListing); });
        worker.join();
        EXPECT_EQ(page.edit(kServerIp)->text(), "");
        EXPECT_EQ(store.Text("IPAD").lastKnown, QByteArray());
    }
}

}  // namespace
