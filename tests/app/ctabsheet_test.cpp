// The tab sheet's rules: at most 16 pages, titles by template, pages change by click only, and an
// unselectable tab never becomes the shown page.
#include "app/ctabsheet.h"

#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace quillon;

namespace {

class TabSheetTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (int templateId : {137, 130, 139})
            ASSERT_TRUE(sheet.AppendPage(QString::number(templateId), new QWidget, templateId));
        sheet.resize(400, 300);
        sheet.show();
    }
    void ClickTab(int index)
    {
        QTest::mouseClick(sheet.TabBar(), Qt::LeftButton, {}, sheet.TabBar()->tabRect(index).center());
    }

    CTabSheet sheet;
};

TEST_F(TabSheetTest, HoldsSixteenPagesAtMost)
{
    for (int templateId = 200; sheet.PageCount() < CTabSheet::kMaxPages; ++templateId)
        ASSERT_TRUE(sheet.AppendPage("page", new QWidget, templateId));
    auto* extra = new QWidget;
    EXPECT_FALSE(sheet.AppendPage("one too many", extra, 999));
    EXPECT_EQ(sheet.PageCount(), 16);
    EXPECT_EQ(sheet.TabBar()->count(), 16);
    delete extra;
}

TEST_F(TabSheetTest, TitlesByTemplate)
{
    sheet.SetPageTitle(130, "Server");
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
    QWheelEvent wheel(QPointF(10, 10), sheet.TabBar()->mapToGlobal(QPointF(10, 10)), {}, QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(sheet.TabBar(), &wheel);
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
    ClickTab(1);
    EXPECT_EQ(sheet.CurrentIndex(), 1);

    // Becoming unselectable while shown: the row and the page move on together.
    sheet.SetSelectable(139, true);
    ClickTab(2);
    ASSERT_EQ(sheet.CurrentIndex(), 2);
    sheet.SetSelectable(139, false);
    EXPECT_NE(sheet.CurrentIndex(), 2);
    EXPECT_EQ(sheet.TabBar()->currentIndex(), sheet.CurrentIndex());
    EXPECT_TRUE(sheet.CurrentPage()->isVisible());
    EXPECT_FALSE(sheet.PageAt(2)->isVisible());
}

}  // namespace
