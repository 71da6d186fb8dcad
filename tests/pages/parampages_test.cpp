// The Server, Base and Quick-setup pages over every row: a listing fills each control, a save
// without change sends nothing, a change sends exactly its command with its job and label, and a
// confirmed write is not sent again. Also the pages' texts in both languages.
#include "control/job.h"
#include "pages/cdialogguide.h"
#include "pages/cdialogserver.h"
#include "pages/cdialogworking.h"
#include "pages/ipaddresscontrol.h"
#include "pages/testpage.h"
#include "resources/loadtext.h"
#include "settings/devicesettings.h"
#include "settings/ipvalue.h"
#include "settings/pagerowcases.h"
#include "settings/writeifchanged.h"
#include "support/qtprinters.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <memory>

using namespace quillon;
using namespace quillon::test;

namespace {

// Any number other than the server or base page gives the quick-setup page.
std::unique_ptr<CDialogConfigEx> MakePage(int page, DeviceSettings& store)
{
    if (page == kServerPage)
        return std::make_unique<CDialogServer>(store);
    if (page == kBasePage)
        return std::make_unique<CDialogWorking>(store);
    return std::make_unique<CDialogGuide>(store);
}

QString Shown(const QWidget* control)
{
    // A list without a selection gets a text of its own, because currentText would be empty and
    // could not be told from a blank item.
    if (const auto* list = qobject_cast<const QComboBox*>(control))
        return list->currentIndex() < 0 ? QStringLiteral("(none)") : list->currentText();
    if (const auto* ip = qobject_cast<const IpAddressControl*>(control))
        return ip->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    return QStringLiteral("(no control)");
}

// Reports nothing itself. If the text is not in the list, findText gives -1 and the selection is
// cleared; the caller finds out by comparing the shown text afterwards.
void Change(QWidget* control, const char* value)
{
    if (auto* list = qobject_cast<QComboBox*>(control))
        list->setCurrentIndex(list->findText(QString::fromLatin1(value)));
    else if (auto* ip = qobject_cast<IpAddressControl*>(control))
        ip->setAddress(ParseIpAddress(value));
    else if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(QString::fromLatin1(value));
}

// The parameter pairs a row with a flag that is handed to PageRowListing, so each row is tried
// against both forms of the listing.
class PageRowsOnPages : public testing::TestWithParam<std::tuple<PageRowCase, bool>> {
protected:
    void SetUp() override { SetThreadLanguage(Language::English); }
};

// Each case gets a fresh page and store, so a row is tested without traces of another, unlike a
// loop over one shared page.
TEST_P(PageRowsOnPages, FilledSavedChangedConfirmed)
{
    const auto& [c, reversed] = GetParam();
    DeviceSettings store;
    const std::unique_ptr<CDialogConfigEx> page = MakePage(c.page, store);
    QWidget* control = page->control(c.control);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(qobject_cast<QComboBox*>(control) != nullptr, IsDropDown(c.kind));
    EXPECT_EQ(qobject_cast<IpAddressControl*>(control) != nullptr, c.kind == ParamKind::IpAddress);

    // The listing is not cut down to this row, so the empty job list below speaks for the rest of
    // the page as well.
    page->ShowDeviceConfig(PageRowListing(reversed));
    EXPECT_EQ(Shown(control), c.shown);
    EXPECT_TRUE(test::CollectJobs(*page).empty());

    Change(control, c.changed);
    // Proves that the change took hold. Otherwise an empty job list below could simply mean that
    // nothing had been changed.
    ASSERT_EQ(Shown(control), c.changed);
    const std::vector<Job> jobs = test::CollectJobs(*page);
    // A null command marks a row whose control can be changed but which is not written, so there
    // is no job to compare or confirm.
    if (!c.command) {
        EXPECT_TRUE(jobs.empty());
        return;
    }
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].type, c.job);
    EXPECT_EQ(jobs[0].command, c.command);
    EXPECT_EQ(jobs[0].label, c.jobLabel);

    // Confirms the write in the store. The control keeps its new value, so the next collection is
    // empty only if the store now agrees with it.
    store.CommitPending(CommandName(c.format), jobs[0].command);
    EXPECT_TRUE(test::CollectJobs(*page).empty());
}

// Combine crosses every row with both flag values.
INSTANTIATE_TEST_SUITE_P(EveryRow, PageRowsOnPages, testing::Combine(testing::ValuesIn(kPageRowCases), testing::Bool()),
                         [](const auto& info) {
                             // The suffix keeps the two runs of a row apart, as GoogleTest
                             // requires unique names.
                             return CaseName(std::get<0>(info.param)) + (std::get<1>(info.param) ? "_Reversed" : "");
                         });

// Loading a backup changes the controls but not what the store remembers of the device, so the
// differences between the two become the writes. This is a plain test and the fixture's SetUp does
// not run, hence the language call.
TEST(PageRowsOnPages, BackupFillLeavesTheStoreSoEveryDifferenceIsWritten)
{
    SetThreadLanguage(Language::English);
    DeviceSettings store;
    CDialogServer page(store);
    page.ShowDeviceConfig(PageRowListing(false));
    QByteArray backup = PageRowListing(false);
    // The line end is part of the search, so only an address that ends right there is replaced and
    // a longer one with the same beginning is left alone.
    backup.replace("5001", "5009").replace("10.0.0.4\r\n", "10.0.0.40\r\n");
    page.LoadConfigText(backup);
    const std::vector<Job> jobs = test::CollectJobs(page);
    ASSERT_EQ(jobs.size(), 2u);
    // The jobs follow the page's own row order, the port before the fourth DNS address.
    EXPECT_EQ(jobs[0].command, "AT+PORT=5009\r\n");
    EXPECT_EQ(jobs[1].command, "AT+DNSSVR4=10.0.0.40\r\n");
}

// Before any fill the frame format list has 12 short items such as 8N2 and the other two lists are
// empty. A fill replaces the items rather than adding to them: the count becomes 16, not 28, and
// the notation changes to the style of 7-ODD-1.
TEST(QuickSetupPage, FrameFormatListHoldsTheTemplateItemsUntilTheFirstFill)
{
    DeviceSettings store;
    CDialogGuide page(store);
    auto* frameFormat = qobject_cast<QComboBox*>(page.control(1064));
    EXPECT_EQ(frameFormat->count(), 12);
    EXPECT_EQ(frameFormat->itemText(3), "8N2");
    EXPECT_EQ(qobject_cast<QComboBox*>(page.control(1062))->count(), 0);
    EXPECT_EQ(qobject_cast<QComboBox*>(page.control(1063))->count(), 0);
    page.LoadConfigText(PageRowListing(false));
    EXPECT_EQ(frameFormat->count(), 16);
    EXPECT_EQ(frameFormat->currentText(), "7-ODD-1");
}

TEST(BasePage, IdleTimeIsHidden)
{
    DeviceSettings store;
    CDialogWorking page(store);
    // Asks isHidden and not isVisible, because the page is never shown here and isVisible would be
    // false for each of its controls.
    for (int id : {1155, 1081, 1173})
        EXPECT_TRUE(page.control(id)->isHidden()) << id;
}

// Returns the caption of a label, group box or button. Other widgets give an empty string, so
// callers that test for blanks must sort those out first.
QString StaticText(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(widget))
        return group->title();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    return {};
}

// Works in two steps: chosen captions are compared with literals, then the captions of all
// numbered widgets on the page are checked for blanks, which catches a text that the chosen spots
// miss.
TEST(PageTexts, EveryStaticTextInBothLanguages)
{
    const struct {
        int page;
        int control;
        const char* english;
        const char* chinese;
    } spots[] = {
        {kServerPage, 1131, "Server IP and PORT", "服务器地址和端口"},
        {kServerPage, 1133, "", "(备份中心在个数大于1时无效)"},
        {kServerPage, 1148, "Server5", "中心五"},
        {kBasePage, 1150, "WorkMode", "工作模式"},
        {kBasePage, 1178, "s (0-65535)", "秒  (0-65535)"},
        {kBasePage, 1179, "Min (10-65535)", "毫秒 (10-65535)"},
        {kBasePage, 1183, "s (0-65535)", "秒  (0-65535)"},
        {kBasePage, 1266, "Keep Server", "保持服务器"},
        {kBasePage, 1181, "Tcp Keepalive", "Tcp Keepalive"},
        {kGuidePage, 1129, "Basic", "基本配置"},
        {kGuidePage, 1261, "(HEX start with '-')", " (16进制以'-'开头)"},
        {kGuidePage, 1119, "Time", "系统时间"},
        {kGuidePage, 1109, "Set", "设置"},
    };
    for (Language language : {Language::English, Language::Chinese}) {
        SetThreadLanguage(language);
        for (int pageId : {kServerPage, kBasePage, kGuidePage}) {
            // A new store and page for each language, so no caption can be left over from the
            // previous one.
            DeviceSettings store;
            const std::unique_ptr<CDialogConfigEx> page = MakePage(pageId, store);
            page->ApplyLanguage();
            for (const auto& spot : spots) {
                if (spot.page == pageId) {
                    EXPECT_EQ(StaticText(page->control(spot.control)),
                              QString::fromUtf8(language == Language::English ? spot.english : spot.chinese))
                        << spot.control;
                }
            }
            // No text is left as the widget came; only the backup-row hint is blank, in English.
            for (QWidget* child : page->findChildren<QWidget*>()) {
                // Numbered controls carry their number as object name. toInt gives 0 for an
                // unnamed widget or a name that is no number, which skips the helper widgets Qt
                // creates inside others.
                const int id = child->objectName().toInt();
                // Edits and lists are passed over, since they hold settings and may rightly be
                // empty.
                if (id == 0 || (qobject_cast<QLabel*>(child) == nullptr && qobject_cast<QGroupBox*>(child) == nullptr
                                && qobject_cast<QAbstractButton*>(child) == nullptr))
                    continue;
                const bool blank = id == 1133 && language == Language::English;
                // Compares both ways: an unexpected blank fails, and so does a hint that is no
                // longer blank in English.
                EXPECT_EQ(StaticText(child).isEmpty(), blank) << pageId << " " << id;
            }
        }
    }
    // Puts the thread's language back, as later tests in the same run would otherwise start in
    // Chinese.
    SetThreadLanguage(Language::English);
}

}  // namespace
