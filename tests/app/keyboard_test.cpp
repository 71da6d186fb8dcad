// The window by keyboard alone: the order Tab visits the controls in each mode, the page keys from
// outside the pages, and a visible focus mark on the Open/Close button and the console.
#include "app/ctabsheet.h"
#include "support/qtprinters.h"
#include "windowfixture.h"

#include <QApplication>
#include <QFile>
#include <QFocusFrame>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace quillon;
using namespace quillon::test;

namespace {

class KeyboardTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // The controls the key visits from the port list round to it again; the fields of the pages
    // count as one stop, "pages".
    QStringList Walk(Qt::Key key)
    {
        window.control(1003)->setFocus(Qt::TabFocusReason);
        QStringList walk;
        for (int step = 0; step < 100; ++step) {
            QWidget* focus = QApplication::focusWidget();
            if (!focus)
                return walk << "nothing";
            const QString name = window.tabSheet().isAncestorOf(focus) ? QStringLiteral("pages") : focus->objectName();
            if (walk.isEmpty() || walk.back() != name)
                walk << name;
            QTest::keyClick(focus, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            if (QApplication::focusWidget() == window.control(1003))
                break;
        }
        return walk;
    }

    // How the widget and a few pixels around it look.
    QImage Look(int id)
    {
        QWidget* widget = window.control(id);
        return widget->parentWidget()->grab(widget->geometry().adjusted(-4, -4, 4, 4)).toImage();
    }
};

TEST_F(KeyboardTest, TabFollowsTheReadingOrderPortRowFirstInEveryMode)
{
    QTemporaryDir folder;
    const QString settingsFile = folder.filePath("modem.cfg");
    QFile(settingsFile).open(QIODevice::WriteOnly);
    const struct {
        const char* name;
        int radio;
        QStringList order;
    } modes[] = {
        {"communication", 1001,
         {"1003", "1004", "1501", "1005", "1503", "1505", "1006", "1001", "1002", "1094", "1037", "1036", "1263", "1266", "1009", "1022",
          "1012", "1264", "1265", "1520", "1011", "1013", "1128", "1014", "1015", "1540", "1542"}},
        {"upgrade", 1008, {"1003", "1004", "1501", "1005", "1503", "1505", "1006", "1008", "1094", "1026", "1025", "1039", "1110", "1128"}},
        {"configuration", 1029,
         {"1003", "1004", "1501", "1005", "1503", "1505", "1006", "1029", "1002", "pages", "1094", "1017", "1018", "1019", "1026", "1025",
          "1010", "1016", "1020", "1021", "1028", "1102", "1027", "1024", "1023", "1128"}},
    };
    for (const auto& mode : modes) {
        Control<QRadioButton>(mode.radio)->click();
        // Every control of the mode usable, as once the modem has reached it.
        if (mode.radio == 1029) {
            window.modem().SetReady(WorkingMode::Config, true);
            Control<QLineEdit>(1010)->setText(settingsFile);
        } else if (mode.radio == 1001) {
            window.modem().SetReady(WorkingMode::Communication, true);
        }
        EXPECT_EQ(Walk(Qt::Key_Tab), mode.order) << mode.name;
        QStringList backwards = mode.order;
        std::reverse(backwards.begin() + 1, backwards.end());
        EXPECT_EQ(Walk(Qt::Key_Backtab), backwards) << mode.name;
    }
}

TEST_F(KeyboardTest, PageKeysWorkBeforeThePagesCanTakeTheFocus)
{
    window.control(1004)->setFocus(Qt::TabFocusReason);
    auto* baud = Control<QComboBox>(1004);
    const QString rate = baud->currentText();
    QTest::keyClick(baud, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(window.tabSheet().CurrentIndex(), 1);
    QTest::keyClick(baud, Qt::Key_PageUp, Qt::ControlModifier);
    QTest::keyClick(baud, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(window.tabSheet().CurrentIndex(), int(window.Pages().size()) - 1);
    EXPECT_EQ(baud->currentText(), rate);
    EXPECT_TRUE(baud->hasFocus());
}

// The modes without pages take the page keys too, so that they never step a focused list either.
TEST_F(KeyboardTest, PageKeysChangeNoListInTheModesWithoutPages)
{
    auto* baud = Control<QComboBox>(1004);
    const QString rate = baud->currentText();
    for (const int radio : {1001, 1008}) {
        Control<QRadioButton>(radio)->click();
        baud->setFocus(Qt::TabFocusReason);
        for (const Qt::Key key : {Qt::Key_PageDown, Qt::Key_PageUp}) {
            QTest::keyClick(baud, key, Qt::ControlModifier);
            EXPECT_EQ(baud->currentText(), rate) << radio << " " << key;
        }
        EXPECT_EQ(window.tabSheet().CurrentIndex(), 0) << radio;
    }
}

TEST_F(KeyboardTest, OpenCloseAndTheConsoleShowWhenTheyHaveTheFocus)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return Console().contains("Start worker..."); }, 3000));
    // The console's mark is a ring around it, there only while it has the focus.
    const auto* ring = window.findChild<QFocusFrame*>();
    ASSERT_NE(ring, nullptr);
    EXPECT_FALSE(ring->isVisible());
    // A default button is drawn as if it had the focus at all times.
    EXPECT_FALSE(Control<QPushButton>(1006)->isDefault());
    for (int id : {1006, 1094}) {
        window.control(1003)->setFocus(Qt::TabFocusReason);
        const QImage without = Look(id);
        while (QApplication::focusWidget() != window.control(id))
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(Look(id) != without) << id;
    }
    EXPECT_TRUE(ring->isVisible());
    EXPECT_TRUE(ring->geometry().contains(window.control(1094)->geometry()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_FALSE(ring->isVisible());
}

}  // namespace
