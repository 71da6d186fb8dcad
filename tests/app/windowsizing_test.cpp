// The window's size across language switches, and the height it gives the parameter pages.
#include "app/ctabsheet.h"
#include "app/windowfixture.h"
#include "pages/cdialogconfigex.h"
#include "pages/pagescrollarea.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <ostream>

using namespace quillon;

void PrintTo(const QSize& size, std::ostream* out)
{
    *out << size.width() << 'x' << size.height();
}

namespace {

class WindowSizing : public test::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        Settle();
    }
    static void Settle() { QCoreApplication::processEvents(); }
    void SwitchLanguage()
    {
        Control<QPushButton>(1128)->click();
        Settle();
    }
    int VisiblePageHeight() { return window.tabSheet().CurrentPage()->findChild<PageScrollArea*>()->viewport()->height(); }
};

// Chinese texts need taller buttons; the window may grow for them, but only while they are shown.
TEST_F(WindowSizing, SwitchingTheLanguageBackLeavesTheSizeAsItWas)
{
    struct Case {
        const char* name;
        int extraHeight;
    };
    for (const Case& each : {Case{"at the size it opened with", 0}, Case{"resized taller", 150}}) {
        window.resize(window.size() + QSize(0, each.extraHeight));
        Settle();
        const QSize chosen = window.size();
        for (int round = 0; round < 2; ++round) {
            SwitchLanguage();
            EXPECT_GE(window.height(), window.minimumSizeHint().height()) << each.name;
            SwitchLanguage();
            EXPECT_EQ(window.size(), chosen) << each.name << ", round " << round;
        }
    }
}

// A size the user chose while the other language was shown is the size kept.
TEST_F(WindowSizing, ASizeChosenBetweenSwitchesIsKept)
{
    SwitchLanguage();
    const QSize chosen = window.size() + QSize(40, 120);
    window.resize(chosen);
    Settle();
    SwitchLanguage();
    EXPECT_EQ(window.size(), chosen);
    SwitchLanguage();
    EXPECT_EQ(window.size(), chosen);
}

// The pages take the height the window has; the console beside them takes the same.
TEST_F(WindowSizing, ATallerWindowShowsMoreOfAPage)
{
    for (int round = 0; round < 2; ++round) {
        const int page = VisiblePageHeight();
        const int console = window.control(1094)->height();
        window.resize(window.size() + QSize(0, 200));
        Settle();
        EXPECT_EQ(VisiblePageHeight(), page + 200) << "round " << round;
        EXPECT_EQ(window.control(1094)->height(), console + 200) << "round " << round;
        SwitchLanguage();
    }
}

}  // namespace
