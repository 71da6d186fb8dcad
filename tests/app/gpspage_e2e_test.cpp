// The Advanced, SMS, IO and GPS pages in the whole window: against the simulated modem, a modem
// without GPS and then the same modem with GPS; and every page's width in both languages.
#include "app/simwindowfixture.h"
#include "app/ctabsheet.h"
#include "app/dialogseam.h"
#include "app/windowfixture.h"
#include "pages/cdialogconfigex.h"
#include "pages/pagescrollarea.h"
#include "support/qtprinters.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace quillon;
using namespace std::chrono_literals;

namespace {

constexpr int kAdvancedPage = 3;
constexpr int kGpsPage = 6;
constexpr int kGpsLists[] = {1115, 1116, 1114, 1069, 1070, 1071, 1072, 1073};

class GpsPageEndToEnd : public SimWindowTest {
protected:
    template <typename T> T* PageControl(int page, int id) { return qobject_cast<T*>(window->Pages()[page]->control(id)); }
    // The Save button; the commands it sent.
    std::vector<std::string> Save()
    {
        modem.clearRecords();
        const int saved = Count("The configuration has been saved.");
        Click(1017);
        EXPECT_TRUE(ConsoleHas("The configuration has been saved.", saved + 1));
        return modem.receivedCommands();
    }
};

TEST_F(GpsPageEndToEnd, ModemWithoutGpsThenWithGps)
{
    modem.omitGpsFromListing(true);
    EnterConfiguration();
    EXPECT_FALSE(window->tabSheet().IsSelectable(139));
    EXPECT_EQ(PageControl<QLineEdit>(kAdvancedPage, 1085)->text(), "internet");
    for (int id : kGpsLists)
        EXPECT_EQ(PageControl<QComboBox>(kGpsPage, id)->currentIndex(), -1) << id;

    PageControl<QLineEdit>(kAdvancedPage, 1085)->setText("cmnet");
    EXPECT_EQ(Save(), std::vector<std::string>{"AT+APN=cmnet"}) << "nothing of the GPS page";
    EXPECT_EQ(modem.value("APN"), "cmnet");

    modem.omitGpsFromListing(false);
    Control<QPushButton>(1018)->click();
    ASSERT_TRUE(ConsoleHas("Configuration is loaded successfully.", 2));
    EXPECT_TRUE(window->tabSheet().IsSelectable(139));
    EXPECT_EQ(PageControl<QComboBox>(kGpsPage, 1115)->currentText(), "Disable");
    EXPECT_EQ(PageControl<QComboBox>(kGpsPage, 1114)->currentText(), "Enable");
    EXPECT_EQ(PageControl<QLineEdit>(kGpsPage, 1118)->text(), "203.0.113.30");
    EXPECT_TRUE(Save().empty());

    PageControl<QComboBox>(kGpsPage, 1072)->setCurrentIndex(1);
    EXPECT_EQ(Save(), std::vector<std::string>{"AT+GPSGSV=1"});
    EXPECT_EQ(modem.value("GPSGSV"), "1");
    EXPECT_TRUE(Save().empty());
}

// The page keys pressed on a focused list switch the page and leave the list alone, so that the
// next Save writes nothing the user did not choose.
TEST_F(GpsPageEndToEnd, PageKeysOnAFocusedListChangeNoSetting)
{
    EnterConfiguration();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const struct {
        int list;
        Qt::Key key;
        int pageAfter;
    } presses[] = {{1115, Qt::Key_PageDown, 0}, {1114, Qt::Key_PageUp, kGpsPage - 1}};
    for (const auto& press : presses) {
        window->tabSheet().TabBar()->setCurrentIndex(kGpsPage);
        auto* list = PageControl<QComboBox>(kGpsPage, press.list);
        list->setFocus(Qt::TabFocusReason);
        const QString value = list->currentText();
        QTest::keyClick(list, press.key, Qt::ControlModifier);
        EXPECT_EQ(list->currentText(), value) << press.list;
        EXPECT_EQ(window->tabSheet().CurrentIndex(), press.pageAfter) << press.list;
    }
    EXPECT_TRUE(Save().empty());
}

using PageLayout = test::WindowTest;

// A page scrolls up and down only: its controls, labels and hints fit the window's width.
TEST_F(PageLayout, EveryPageFitsTheWidthInBothLanguages)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (const char* language : {"English", "Chinese"}) {
        QCoreApplication::processEvents();
        const int available = window.tabSheet().CurrentPage()->width();
        for (int tab = 0; tab < int(window.Pages().size()); ++tab) {
            const auto* area = window.Pages()[std::size_t(tab)]->findChild<PageScrollArea*>();
            ASSERT_NE(area, nullptr);
            EXPECT_LE(area->widget()->minimumSizeHint().width() + area->verticalScrollBar()->sizeHint().width(),
                      available)
                << language << " " << window.tabSheet().TabBar()->tabText(tab).toStdString();
        }
        Control<QPushButton>(1128)->click();
    }
}

}  // namespace
