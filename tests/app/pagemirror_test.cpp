// The mirrors between the Quick-setup page and the Server and Base pages: a user's edit on either
// side shows on the other at once, on the same item; fills and arriving copies never echo.
#include "app/pagemirror.h"
#include "pages/cdialogguide.h"
#include "pages/cdialogserver.h"
#include "pages/cdialogworking.h"
#include "control/job.h"
#include "resources/loadtext.h"
#include "settings/devicesettings.h"
#include "settings/pagerowcases.h"
#include "support/qtprinters.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace quillon;
using namespace quillon::test;

namespace {

// Chooses an item with the keyboard, as a user does; each step is a user's choice.
void Pick(QComboBox* list, int index)
{
    // Home puts the list on item 0, so `index` presses of Down land on `index`, wherever the list
    // stood before.
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    // A failed ASSERT here returns from Pick alone, and the calling test goes on.
    ASSERT_EQ(list->currentIndex(), index);
}

// keyClicks makes the field emit textEdited, which setText would not. Selecting everything first
// lets the first key replace the old text. An empty `text` presses no key and so leaves the field
// as it was.
void Type(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// The three pages share one settings store and are joined by the mirror. Members are destroyed in
// reverse order, so the mirror goes before the pages its lookup points to, and the store goes
// last. Keep that order when adding members.
class Mirrors : public testing::Test {
protected:
    void SetUp() override { SetThreadLanguage(Language::English); }

    // An id that is neither the Quick-setup nor the Server page is looked up on the Base page, so
    // a wrong page number shows up as a missing control.
    QWidget* Field(int page, int id)
    {
        return page == kGuidePage ? guide.control(id) : page == kServerPage ? server.control(id) : base.control(id);
    }
    // This is the mirror's way to find a page. It gives null for a template that is none of the
    // three.
    CDialogConfigEx* PageOf(int templateId)
    {
        if (templateId == kGuidePage)
            return &guide;
        if (templateId == kServerPage)
            return &server;
        return templateId == kBasePage ? &base : nullptr;
    }
    void FillAll(const QByteArray& listing)
    {
        for (CDialogConfigEx* page : {PageOf(kGuidePage), PageOf(kServerPage), PageOf(kBasePage)})
            page->ShowDeviceConfig(listing);
    }
    // Changes `from` as a user would and expects `to` to show the same.
    void CopiesOver(QWidget* from, QWidget* to, int step)
    {
        // `from` and `to` must be the same kind of widget, either line edits or combo boxes. The
        // step number makes successive texts differ ("v1", then "v2"), so a value left from the
        // previous direction cannot pass as a fresh copy.
        if (auto* edit = qobject_cast<QLineEdit*>(from)) {
            Type(edit, QStringLiteral("v%1").arg(step));
            EXPECT_EQ(qobject_cast<QLineEdit*>(to)->text(), edit->text());
        } else {
            auto* list = qobject_cast<QComboBox*>(from);
            // The modulo keeps the index in range: with 16 items, step 17 picks item 1. The list
            // must not be empty, which is why the test fills the pages first.
            Pick(list, step % list->count());
            EXPECT_EQ(qobject_cast<QComboBox*>(to)->currentText(), list->currentText());
            EXPECT_EQ(qobject_cast<QComboBox*>(to)->currentIndex(), list->currentIndex());
        }
    }

    DeviceSettings store;
    CDialogGuide guide{store};
    CDialogServer server{store};
    CDialogWorking base{store};
    PageMirror mirror{[this](int templateId) { return PageOf(templateId); }};
};

TEST_F(Mirrors, EveryPairBothWays)
{
    FillAll(PageRowListing(false));
    // Eleven pairs tried in both directions use steps 1 to 22. A pair added to the table has to be
    // counted here too.
    ASSERT_EQ(MirrorPairs().size(), 11u);
    int step = 1;
    for (const MirrorPair& pair : MirrorPairs()) {
        SCOPED_TRACE(pair.guideControl);
        QWidget* quick = guide.control(pair.guideControl);
        QWidget* other = Field(pair.pageTemplate, pair.pageControl);
        ASSERT_NE(quick, nullptr);
        ASSERT_NE(other, nullptr);
        CopiesOver(quick, other, step++);
        CopiesOver(other, quick, step++);
    }
}

TEST_F(Mirrors, EachPairSharesItsSlotAndLabel)
{
    for (const MirrorPair& pair : MirrorPairs()) {
        const auto sameControl = [](int page, int control) {
            // The inner lambda copies page and control, because the outer lambda's parameters are
            // gone by the time find_if calls it.
            return [=](const PageRowCase& c) { return c.page == page && c.control == control; };
        };
        const auto* quick = std::find_if(std::begin(kPageRowCases), std::end(kPageRowCases),
                                         sameControl(kGuidePage, pair.guideControl));
        const auto* other = std::find_if(std::begin(kPageRowCases), std::end(kPageRowCases),
                                         sameControl(pair.pageTemplate, pair.pageControl));
        // Both searches must have found a row before the pointers are read below.
        ASSERT_NE(quick, std::end(kPageRowCases));
        ASSERT_NE(other, std::end(kPageRowCases));
        EXPECT_STREQ(quick->format, other->format) << pair.guideControl;
        EXPECT_STREQ(quick->listingLabel, other->listingLabel) << pair.guideControl;
    }
}

TEST_F(Mirrors, FillsAndArrivingCopiesNeverEcho)
{
    auto* quickAddress = qobject_cast<QLineEdit*>(guide.control(1068));
    auto* serverAddress = qobject_cast<QLineEdit*>(server.control(1074));
    auto* quickMode = qobject_cast<QComboBox*>(guide.control(1062));
    auto* baseMode = qobject_cast<QComboBox*>(base.control(1045));

    // A fill of one page leaves the other as it was.
    guide.LoadConfigText(PageRowListing(false));
    EXPECT_EQ(quickAddress->text(), "203.0.113.10");
    EXPECT_EQ(serverAddress->text(), "");
    EXPECT_EQ(baseMode->count(), 0);
    // The second listing differs in address and mode, so a fill that leaked over to Quick-setup
    // would replace the values checked below.
    QByteArray other = PageRowListing(false);
    other.replace("203.0.113.10", "192.0.2.1").replace("TCPLONG", "UDP");
    server.ShowDeviceConfig(other);
    base.ShowDeviceConfig(other);
    EXPECT_EQ(quickAddress->text(), "203.0.113.10");
    EXPECT_EQ(quickMode->currentText(), "TCPLONG");

    // A copy arrives as the system's own change: nothing goes back.
    QSignalSpy serverEdits(serverAddress, &QLineEdit::textEdited);
    // The two spies watch different signals on purpose. textEdited fires for a user's typing and
    // not for setText, so zero on the Server side shows the copy was set by the program.
    // textChanged fires for both, so it would also reveal a new text written back to Quick-setup.
    QSignalSpy quickChanges(quickAddress, &QLineEdit::textChanged);
    Type(quickAddress, QStringLiteral("10.9.8.7"));
    EXPECT_EQ(serverAddress->text(), "10.9.8.7");
    EXPECT_EQ(serverEdits.size(), 0);
    // The typing itself raised textChanged, so its count is the baseline. Picking a mode
    // afterwards must not touch the address field.
    const auto typed = quickChanges.size();
    QSignalSpy baseChoices(baseMode, &QComboBox::activated);
    // A key press raises activated when it moves the selection. The listing had left this list on
    // UDP, away from the top, so Home counts as a choice as well.
    Pick(baseMode, 3);
    EXPECT_EQ(quickMode->currentText(), "UDP");
    EXPECT_EQ(baseChoices.size(), 4);  // Home and three Downs; none came back from the copies
    EXPECT_EQ(quickChanges.size(), typed);
}

// Before a listing the two lists differ in length and wording, so a copy by equal text would find
// nothing. The checks compare what the items say.
TEST_F(Mirrors, FrameFormatLandsOnTheSameItemBeforeTheFirstListing)
{
    auto* quick = qobject_cast<QComboBox*>(guide.control(1064));
    auto* frame = qobject_cast<QComboBox*>(base.control(1046));
    ASSERT_EQ(quick->count(), 12);
    ASSERT_EQ(frame->count(), 0);

    Pick(quick, 6);  // "7N1" among the command words
    ASSERT_EQ(quick->currentText(), "7N1");
    // The Base list was empty until now, so the arriving copy also had to bring in its 16 items.
    EXPECT_EQ(frame->count(), 16);
    EXPECT_EQ(frame->currentText(), "7-NON-1");
    // The pick is not lost: the Base page writes it.
    std::vector<Job> jobs(32);
    int count = 0;
    // The limit passed must not exceed the size of `jobs`. One job means the mirrored value counts
    // as a pending change of the Base page, though nobody touched that page.
    base.CollectChanges(jobs.data(), 32, &count);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(jobs[0].command, "AT+SERMODE=7N1\r\n");

    Pick(frame, 4);  // "7-ODD-1"
    // In the other direction Quick-setup keeps its own 12 command words and does not take over the
    // Base page's items.
    EXPECT_EQ(quick->count(), 12);
    EXPECT_EQ(quick->currentText(), "7O1");
}

TEST_F(Mirrors, AfterAListingBothListsHoldTheSameItems)
{
    // After the listing Quick-setup uses the dashed wording too ("8-EVN-2" where it had words like
    // "7O1"), so equal indexes now mean equal items.
    FillAll(PageRowListing(false));
    auto* quick = qobject_cast<QComboBox*>(guide.control(1064));
    auto* frame = qobject_cast<QComboBox*>(base.control(1046));
    Pick(quick, 3);
    EXPECT_EQ(frame->currentIndex(), 3);
    Pick(frame, 9);
    EXPECT_EQ(quick->currentIndex(), 9);
    EXPECT_EQ(quick->currentText(), "8-EVN-2");
}

}  // namespace
