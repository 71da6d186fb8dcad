// The tab sheet's rules: at most 16 pages, titles by template, pages change by click or by the page
// keys but never by the wheel, and an unselectable tab never becomes the shown page.
#include "app/ctabsheet.h"

#include <QComboBox>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace quillon;

namespace {

// Checks that a sheet's tab bar, current index and visible page stay in step however a page change
// is asked for. Before each test SetUp builds a shown, active sheet of three pages. Two numberings
// are in use: titles and selectability go by template id, while clicks and the current page go by
// position, so templates 137, 130 and 139 sit at 0, 1 and 2.
class TabSheetTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (int templateId : {137, 130, 139})
            ASSERT_TRUE(sheet.AppendPage(QString::number(templateId), new QWidget, templateId));
        sheet.resize(400, 300);
        sheet.show();
        // Shortcuts work in the active window only.
        sheet.activateWindow();
        // Activation comes from the window system a little later, so the tests must not send keys
        // before it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    }
    void ClickTab(int index)
    {
        // A real mouse event at the tab's centre goes through the bar's own handling, so a
        // disabled tab can refuse it.
        QTest::mouseClick(sheet.TabBar(), Qt::LeftButton, {}, sheet.TabBar()->tabRect(index).center());
    }

    CTabSheet sheet;
};

TEST_F(TabSheetTest, HoldsSixteenPagesAtMost)
{
    // Three pages exist already, so this adds thirteen, with templates 200 to 212; the next page
    // is the seventeenth.
    for (int templateId = 200; sheet.PageCount() < CTabSheet::kMaxPages; ++templateId)
        ASSERT_TRUE(sheet.AppendPage("page", new QWidget, templateId));
    auto* extra = new QWidget;
    // After the refusal the test still holds the page and deletes it itself.
    EXPECT_FALSE(sheet.AppendPage("one too many", extra, 999));
    EXPECT_EQ(sheet.PageCount(), 16);
    EXPECT_EQ(sheet.TabBar()->count(), 16);
    delete extra;
}

TEST_F(TabSheetTest, TitlesByTemplate)
{
    sheet.SetPageTitle(130, "Server");
    // No page has template 555, so the call must leave the other titles alone.
    sheet.SetPageTitle(555, "nobody");
    EXPECT_EQ(sheet.TabBar()->tabText(1), "Server");
    EXPECT_EQ(sheet.TabBar()->tabText(0), "137");
}

TEST_F(TabSheetTest, ClickSwitchesKeysAndWheelDoNot)
{
    ClickTab(1);
    EXPECT_EQ(sheet.CurrentIndex(), 1);
    EXPECT_TRUE(sheet.PageAt(1)->isVisible());
    EXPECT_FALSE(sheet.PageAt(0)->isVisible());

    EXPECT_EQ(sheet.TabBar()->focusPolicy(), Qt::NoFocus);
    QTest::keyClick(sheet.TabBar(), Qt::Key_Right);
    // One wheel notch downwards. Tab 1 has a neighbour on both sides, so a step either way would
    // show, and sendEvent delivers at once, so no wait is needed.
    QWheelEvent wheel(QPointF(10, 10), sheet.TabBar()->mapToGlobal(QPointF(10, 10)), {}, QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(sheet.TabBar(), &wheel);
    EXPECT_EQ(sheet.CurrentIndex(), 1);
}

TEST_F(TabSheetTest, PageKeysGoRoundTheSelectablePages)
{
    // gpsSelectable applies to template 139 at index 2. With it off, going forward from 1 passes
    // over 2 and wraps to 0, and going back from 0 wraps past 2 to 1.
    const struct {
        const char* name;
        bool gpsSelectable;
        int from;
        QKeyCombination key;
        int to;
    } cases[] = {
        {"Ctrl+Tab: the next page", true, 0, Qt::CTRL | Qt::Key_Tab, 1},
        {"Ctrl+Tab on the last page: the first", true, 2, Qt::CTRL | Qt::Key_Tab, 0},
        {"Ctrl+Shift+Tab: the page before", true, 1, Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, 0},
        {"Ctrl+Shift+Backtab, as X11 sends it", true, 1, Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, 0},
        {"Ctrl+Shift+Tab on the first page: the last", true, 0, Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, 2},
        {"Ctrl+PageDown: the next page", true, 1, Qt::CTRL | Qt::Key_PageDown, 2},
        {"Ctrl+PageUp: the page before", true, 2, Qt::CTRL | Qt::Key_PageUp, 1},
        {"Ctrl+PageDown passes over GPS without GPS", false, 1, Qt::CTRL | Qt::Key_PageDown, 0},
        {"Ctrl+PageUp passes over GPS without GPS", false, 0, Qt::CTRL | Qt::Key_PageUp, 1},
        {"Ctrl+Tab passes over GPS without GPS", false, 1, Qt::CTRL | Qt::Key_Tab, 0},
    };
    for (const auto& c : cases) {
        // The GPS tab is enabled first because an earlier case may have left it off and some cases
        // start on it; the case's own setting must follow the click.
        sheet.SetSelectable(139, true);
        ClickTab(c.from);
        sheet.SetSelectable(139, c.gpsSelectable);
        ASSERT_EQ(sheet.CurrentIndex(), c.from) << c.name;
        // The key goes to the shown page, not the bar, as when the user is working in that page.
        QTest::keyClick(sheet.CurrentPage(), c.key.key(), c.key.keyboardModifiers());
        EXPECT_EQ(sheet.CurrentIndex(), c.to) << c.name;
        EXPECT_EQ(sheet.TabBar()->currentIndex(), c.to) << c.name;
        EXPECT_TRUE(sheet.PageAt(c.to)->isVisible()) << c.name;
    }
}

TEST_F(TabSheetTest, PageKeysPassAFocusedListByAndLeaveItsValue)
{
    auto* list = new QComboBox(sheet.PageAt(0));
    list->addItems({"Disable", "Enable"});
    // A child added to a page that is already visible stays hidden until shown, and a hidden
    // widget can't take the focus.
    list->show();
    list->setFocus();
    ASSERT_TRUE(list->hasFocus());
    QTest::keyClick(list, Qt::Key_PageDown, Qt::ControlModifier);
    // A combo box uses PageDown to move its own selection, which would make this 1, "Enable"; the
    // sheet has to take the key first.
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_EQ(sheet.CurrentIndex(), 1);
}

TEST_F(TabSheetTest, UnselectableTabIsDisabledAndNeverShown)
{
    sheet.SetSelectable(139, false);
    EXPECT_FALSE(sheet.IsSelectable(139));
    EXPECT_FALSE(sheet.TabBar()->isTabEnabled(2));
    ClickTab(2);
    EXPECT_EQ(sheet.CurrentIndex(), 0);
    EXPECT_EQ(sheet.TabBar()->currentIndex(), 0);
    // The refused click must not block the bar: another tab can still be chosen.
    ClickTab(1);
    EXPECT_EQ(sheet.CurrentIndex(), 1);

    // Becoming unselectable while shown: the row and the page move on together.
    sheet.SetSelectable(139, true);
    ClickTab(2);
    ASSERT_EQ(sheet.CurrentIndex(), 2);
    sheet.SetSelectable(139, false);
    // Which page takes over is left open; what counts is that it isn't the disabled one and that
    // bar and sheet agree on it.
    EXPECT_NE(sheet.CurrentIndex(), 2);
    EXPECT_EQ(sheet.TabBar()->currentIndex(), sheet.CurrentIndex());
    EXPECT_TRUE(sheet.CurrentPage()->isVisible());
    EXPECT_FALSE(sheet.PageAt(2)->isVisible());
}

}  // namespace
