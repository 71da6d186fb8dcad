// The Quick-setup, Server and Base pages through the whole window against the simulated modem:
// the listing fills them, an edit on Quick-setup is written once by the page that owns the
// parameter, and the clock is set from the pickers or the PC.
#include "app/simwindowfixture.h"
#include "control/jobtypes.h"
#include "pages/cdialogguide.h"
#include "pages/ipaddresscontrol.h"
#include "settings/guiderows.h"
#include "settings/serverrows.h"
#include "settings/showvalue.h"
#include "settings/workingrows.h"
#include "settings/writeifchanged.h"
#include "support/qtprinters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>
#include <gtest/gtest.h>

#include <algorithm>

using namespace quillon;
using namespace std::chrono_literals;

namespace {

class PagesEndToEnd : public SimWindowTest {
protected:
    template <typename T> T* Field(int page, int id) { return qobject_cast<T*>(window->Page(page)->control(id)); }
    int Sent(const std::string& command)
    {
        const std::vector<std::string> commands = modem.receivedCommands();
        return int(std::count(commands.begin(), commands.end(), command));
    }
    // Opens the simulated modem's port, powers it on and waits until the listing filled the pages.
    void OpenAndRead()
    {
        EnterConfiguration();
        ASSERT_TRUE(Field<QLineEdit>(130, 1074)->isEnabled());
    }
    // The Save button.
    void Save()
    {
        const int saved = Count("The configuration has been saved.");
        Click(1017);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Count("The configuration has been saved.") > saved; }, 10000));
    }
    static void Pick(QComboBox* list, const QString& item)
    {
        const int index = list->findText(item);
        ASSERT_GE(index, 0);
        QTest::keyClick(list, Qt::Key_Home);
        while (list->currentIndex() < index)
            QTest::keyClick(list, Qt::Key_Down);
    }
};

TEST_F(PagesEndToEnd, MainServerAddressFromQuickSetupSentOnceAsTheServerPagesJob)
{
    OpenAndRead();
    auto* quick = Field<QLineEdit>(137, 1068);
    quick->selectAll();
    QTest::keyClicks(quick, "198.51.100.7");
    EXPECT_EQ(Field<QLineEdit>(130, 1074)->text(), "198.51.100.7");
    Save();
    EXPECT_EQ(Sent("AT+IPAD=198.51.100.7"), 1);
    EXPECT_EQ(modem.receivedCommands().size(), 1u);
    EXPECT_EQ(Count(">SetMainIP..."), 1);
    EXPECT_EQ(modem.value("IPAD"), "198.51.100.7");
    Save();
    EXPECT_EQ(Sent("AT+IPAD=198.51.100.7"), 1);
}

TEST_F(PagesEndToEnd, BaudRateFromQuickSetupSendsIprOnce)
{
    OpenAndRead();
    Pick(Field<QComboBox>(137, 1063), "9600");
    EXPECT_EQ(Field<QComboBox>(132, 1044)->currentText(), "9600");
    Save();
    EXPECT_EQ(Sent("AT+IPR=9600"), 1);
    EXPECT_EQ(modem.receivedCommands().size(), 1u);
    EXPECT_EQ(Count(">SetSerialBaudrate..."), 1);
}

// Every row of the three pages shows the device's own value, also when each longer label comes
// before the label it contains and a value holds another label's text; nothing is written back.
TEST_F(PagesEndToEnd, ListingWithLongerLabelsFirstShowsEveryValueAndSavesNothing)
{
    modem.setTraps({.longerLabelsFirst = true});
    OpenAndRead();
    const struct {
        int page;
        std::span<const ParamRow> rows;
    } pages[] = {{137, GuideRows()}, {130, ServerRows()}, {132, WorkingRows()}};
    for (const auto& [page, rows] : pages) {
        for (const ParamRow& row : rows) {
            SCOPED_TRACE(row.control);
            const std::optional<std::string> value = modem.value(CommandName(row.format));
            ASSERT_TRUE(value.has_value());
            QWidget* control = window->Page(page)->control(row.control);
            if (auto* list = qobject_cast<QComboBox*>(control)) {
                EXPECT_EQ(list->currentIndex(), SelectedIndex(row, *value));
            } else if (auto* ip = qobject_cast<IpAddressControl*>(control)) {
                EXPECT_EQ(ip->text(), ShownBytes(row, *value));
            } else {
                EXPECT_EQ(qobject_cast<QLineEdit*>(control)->text(), ShownBytes(row, *value));
            }
        }
    }
    EXPECT_NE(modem.value("MODE"), "UDP");  // the text the value of COM Fixed Info holds
    Save();
    EXPECT_TRUE(modem.receivedCommands().empty());
}

TEST_F(PagesEndToEnd, ClockFromThePickersAndFromThePc)
{
    OpenAndRead();
    Field<QCheckBox>(137, 1106)->click();
    Field<QDateEdit>(137, 1107)->setDate(QDate(2015, 6, 1));
    Field<QTimeEdit>(137, 1108)->setTime(QTime(8, 5, 9));
    Field<QPushButton>(137, 1109)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return modem.clockSettings().size() == 1; }, 5000));
    EXPECT_EQ(modem.clockSettings()[0].argument, "\"2015/06/01,08:05:09\",1");
    EXPECT_TRUE(modem.clockSettings()[0].weekdayMatches);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Count(">SetTime...") == 1; }, 5000));

    Field<QCheckBox>(137, 1106)->click();
    Field<QPushButton>(137, 1109)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return modem.clockSettings().size() == 2; }, 5000));
    EXPECT_TRUE(modem.clockSettings()[1].weekdayMatches);
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
