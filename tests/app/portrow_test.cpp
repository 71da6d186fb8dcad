// The port row under the offscreen platform, with a port list the test chooses.
#include "app/portrow.h"
#include "resources/loadtext.h"
#include "serial/portwatcher.h"
#include "support/ptypair.h"
#include "support/qtprinters.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include <algorithm>

using namespace quillon;

namespace {

// Gives the item texts in the order shown, so one comparison checks content and order.
QStringList Items(const QComboBox* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

// The port lister is a global hook that outlives a test. SetUp installs a fixed list, and a test
// that wants another one replaces it before building its PortRow.
class PortRowTest : public testing::Test {
protected:
    void SetUp() override
    {
        SetThreadLanguage(Language::English);
        // The ports are given out of order so that the row's own sorting shows.
        ListPorts({{"ttyUSB0", "/dev/ttyUSB0"}, {"ttyS10", "/dev/ttyS10"}, {"ttyS2", "/dev/ttyS2"}});
    }
    // An empty lister brings back the machine's real ports, so the fixed list does not reach later
    // tests.
    void TearDown() override { SetPortLister({}); }

    // Each port as {name, device path}.
    using Ports = std::vector<std::pair<QString, QString>>;
    static void ListPorts(const Ports& ports)
    {
        std::vector<PortListEntry> entries;
        for (const auto& [name, path] : ports) {
            PortListEntry& entry = entries.emplace_back();
            entry.name = name;
            entry.devicePath = path;
        }
        // The lambda keeps its own copy of the entries, since the local vector is gone when the
        // row asks for them.
        SetPortLister([entries] { return entries; });
    }
    static QComboBox* List(const PortRow& row, int id) { return qobject_cast<QComboBox*>(row.control(id)); }
    static QPushButton* Button(const PortRow& row) { return qobject_cast<QPushButton*>(row.control(1006)); }

};

TEST_F(PortRowTest, FirstStartListsPortsAsTextThenSimulatedModemWith115200)
{
    PortRow row;
    EXPECT_EQ(Items(List(row, 1003)), QStringList({"ttyS10", "ttyS2", "ttyUSB0", "Simulated modem"}));
    EXPECT_EQ(row.PortText(), "ttyS10");
    EXPECT_EQ(Items(List(row, 1004)),
              QStringList({"110", "300", "600", "1200", "2400", "4800", "9600", "14400", "19200", "38400", "57600",
                           "115200", "230400", "380400", "460800", "921600"}));
    EXPECT_EQ(row.BaudRate(), 115200);
    EXPECT_EQ(Items(List(row, 1501)), QStringList({"8", "7"}));
    EXPECT_EQ(Items(List(row, 1005)), QStringList({"None", "Even", "Odd", "Mark", "Space"}));
    EXPECT_EQ(Items(List(row, 1503)), QStringList({"1", "2"}));
    EXPECT_EQ(Items(List(row, 1505)), QStringList({"None", "RTS/CTS", "XON/XOFF"}));
    EXPECT_EQ(row.Framing(), LineFraming{});
    EXPECT_EQ(row.title(), "Serial Parameters");

    for (int id : {1125, 1030, 1003, 1126, 1004, 1127, 1005, 1006, 1500, 1501, 1502, 1503, 1504, 1505})
        EXPECT_EQ(row.control(id)->objectName(), QString::number(id));
}

// Each list is named by its label, in either language.
TEST_F(PortRowTest, EveryListIsNamedByItsLabel)
{
    const struct {
        Language language;
        QStringList labels;
        QStringList parities;
        QString noFlow;
    } cases[] = {
        {Language::English,
         {"Serial NO.", "Baudrate", "Data bits", "Parity", "Stop bits", "Flow control"},
         {"None", "Even", "Odd", "Mark", "Space"},
         "None"},
        {Language::Chinese, {"串口号", "波特率", "数据位", "校验位", "停止位", "流控"}, {"无", "偶校验", "奇校验", "标记", "空格"}, "无"},
    };
    const std::pair<int, int> labelled[] = {{1030, 1003}, {1126, 1004}, {1500, 1501},
                                            {1127, 1005}, {1502, 1503}, {1504, 1505}};
    PortRow row;
    List(row, 1005)->setCurrentIndex(3);
    for (const auto& c : cases) {
        SetThreadLanguage(c.language);
        row.ApplyTexts();
        for (std::size_t i = 0; i < std::size(labelled); ++i) {
            auto* label = qobject_cast<QLabel*>(row.control(labelled[i].first));
            EXPECT_EQ(label->text(), c.labels[qsizetype(i)]);
            EXPECT_EQ(label->buddy(), row.control(labelled[i].second));
            EXPECT_EQ(row.control(labelled[i].second)->accessibleName(), label->text());
        }
        EXPECT_EQ(Items(List(row, 1005)), c.parities);
        EXPECT_EQ(List(row, 1505)->itemText(0), c.noFlow);
        EXPECT_EQ(row.Framing().parity, Parity::Mark) << "a language switch keeps the choice";
    }
}

TEST_F(PortRowTest, TheFramingIsWhatTheListsShow)
{
    const struct {
        int dataBits, parity, stopBits, flow;  // item indexes
        const char* framing;
    } cases[] = {
        {0, 0, 0, 0, "8N1"}, {1, 1, 0, 0, "7E1"}, {0, 2, 1, 1, "8O2 RTS/CTS"},
        {0, 3, 0, 2, "8M1 XON/XOFF"}, {1, 4, 1, 0, "7S2"},
    };
    PortRow row;
    for (const auto& c : cases) {
        List(row, 1501)->setCurrentIndex(c.dataBits);
        List(row, 1005)->setCurrentIndex(c.parity);
        List(row, 1503)->setCurrentIndex(c.stopBits);
        List(row, 1505)->setCurrentIndex(c.flow);
        EXPECT_EQ(row.Framing().Text(), c.framing);
    }
}

TEST_F(PortRowTest, TheMachinesOwnPortsEndWithTheSimulatedModem)
{
    // The real ports differ from machine to machine, so the test checks just the order and the
    // last item. With no ports at all the remaining slice is empty and counts as sorted.
    SetPortLister({});
    PortRow row;
    const QStringList items = Items(List(row, 1003));
    ASSERT_FALSE(items.isEmpty());
    EXPECT_EQ(items.last(), "Simulated modem");
    QStringList ports = items.mid(0, items.size() - 1);
    EXPECT_TRUE(std::is_sorted(ports.begin(), ports.end()));
}

TEST_F(PortRowTest, OpenLocksTheListsAndCloseFreesThemInEitherLanguage)
{
    const struct {
        const char* name;
        Language language;
        QString serialParameters, openCaption, closeCaption;
    } cases[] = {
        {"English", Language::English, "Serial Parameters", "Open", "Close"},
        {"Chinese", Language::Chinese, "串口", "打开", "关闭"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetThreadLanguage(c.language);
        PortRow row;
        EXPECT_FALSE(row.IsOpen());
        EXPECT_EQ(row.title(), c.serialParameters);
        EXPECT_EQ(Button(row)->text(), c.openCaption);

        row.SetOpen(true);
        EXPECT_TRUE(row.IsOpen());
        EXPECT_EQ(Button(row)->text(), c.closeCaption);
        for (int id : {1003, 1004, 1501, 1005, 1503, 1505})
            EXPECT_FALSE(row.control(id)->isEnabled()) << id;
        int clicks = 0;
        QObject::connect(&row, &PortRow::openCloseClicked, [&] { ++clicks; });
        Button(row)->click();
        EXPECT_EQ(clicks, 1);

        row.SetOpen(false);
        EXPECT_EQ(Button(row)->text(), c.openCaption);
        for (int id : {1003, 1004, 1501, 1005, 1503, 1505})
            EXPECT_TRUE(row.control(id)->isEnabled()) << id;
    }
}

// The row is built and opened in English, then the language changes. ApplyTexts must pick the
// button's caption from the open state: an open row reads "关闭", not "打开". The accessible name has
// to change along with the label.
TEST_F(PortRowTest, ApplyTextsFollowsTheLanguageAndTheOpenState)
{
    PortRow row;
    row.SetOpen(true);
    SetThreadLanguage(Language::Chinese);
    row.ApplyTexts();
    EXPECT_EQ(qobject_cast<QLabel*>(row.control(1126))->text(), "波特率");
    EXPECT_EQ(row.control(1004)->accessibleName(), "波特率");
    EXPECT_EQ(Button(row)->text(), "关闭");
}

TEST_F(PortRowTest, PassesOnTheWatchersDeviceChanges)
{
    PortRow row;
    // The watcher is a child of the row, so the test can emit its signals by hand and needs no
    // device to be plugged in.
    auto* watcher = row.findChild<PortWatcher*>();
    ASSERT_NE(watcher, nullptr);
    QStringList seen;
    QObject::connect(&row, &PortRow::deviceAdded, [&](const QString& node) { seen << "+" + node; });
    QObject::connect(&row, &PortRow::deviceRemoved, [&](const QString& node) { seen << "-" + node; });
    emit watcher->deviceAdded("/dev/ttyUSB1");
    emit watcher->deviceRemoved("/dev/ttyUSB1");
    EXPECT_EQ(seen, QStringList({"+/dev/ttyUSB1", "-/dev/ttyUSB1"}));
}

TEST_F(PortRowTest, DevicePathOfAListedPortATypedPathOrNothing)
{
    test::PtyPair device;
    // ttyUSB0 is given the pseudo-terminal's path, so a path made by putting "/dev/" before the
    // name would fail.
    ListPorts({{"ttyUSB0", device.slavePath()}, {"ttyS0", "/dev/ttyS0"}});
    PortRow row;
    QComboBox* ports = List(row, 1003);

    ports->setCurrentText("ttyUSB0");
    EXPECT_EQ(row.DevicePathToOpen(), device.slavePath());

    // setEditText changes the text and not the current index, so the path has to be looked up by
    // the text.
    ports->setEditText("ttyS0");  // typed, not picked: still the listed port
    EXPECT_EQ(row.DevicePathToOpen(), "/dev/ttyS0");

    test::PtyPair typed;
    ports->setEditText(typed.slavePath());
    EXPECT_EQ(row.PortText(), typed.slavePath());
    EXPECT_EQ(row.DevicePathToOpen(), typed.slavePath());
    // Three items are the two listed ports and the simulated modem.
    EXPECT_EQ(Items(ports).size(), 3) << "a typed path is not added to the list";

    // Text of nothing but spaces counts as no port and gives an empty path.
    ports->setEditText("  ");
    EXPECT_EQ(row.DevicePathToOpen(), "");
}

TEST_F(PortRowTest, SimulatedModemRunsUntilForgotten)
{
    PortRow row;
    List(row, 1003)->setCurrentText("Simulated modem");
    // Asking for the path is what brings the simulated modem up; the path then exists until
    // ForgetSimulatedModem. It is kept in a variable to be checked again afterwards.
    const QString path = row.DevicePathToOpen();
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(path));

    row.ForgetSimulatedModem();
    EXPECT_FALSE(QFileInfo::exists(path));
}

// Every start begins with the first port, 115200 and 8N1 without flow control, whatever the last run chose.
TEST_F(PortRowTest, NothingIsKeptForTheNextStart)
{
    {
        PortRow row;
        List(row, 1003)->setCurrentText("ttyUSB0");
        List(row, 1004)->setCurrentText("921600");
        for (int id : {1501, 1005, 1503, 1505})
            List(row, id)->setCurrentIndex(1);
        row.SetOpen(true);
        row.SetOpen(false);
    }
    PortRow next;
    EXPECT_EQ(List(next, 1003)->currentIndex(), 0);
    EXPECT_EQ(next.BaudRate(), 115200);
    EXPECT_EQ(next.Framing(), LineFraming{});
}

}  // namespace
