// The lists with rules of their own: the network mode, remembered and sent by its bit whatever
// list the modem's support mask gives; authentication and direct delivery read as numbers; and the
// GPS page's lists, created with items of their own and no selection.
#include "control/job.h"
#include "pages/cdialoggps.h"
#include "pages/cdialogothers.h"
#include "resources/loadtext.h"
#include "settings/devicesettings.h"
#include "support/qtprinters.h"

#include <QComboBox>
#include <gtest/gtest.h>

#include <optional>

using namespace quillon;

namespace {

// Gathers what a save would send now, in the order the page gives it. CollectChanges gets the
// array's capacity and reports through count how many entries it filled; only those are read.
std::vector<QByteArray> Commands(CDialogConfigEx& page)
{
    Job jobs[32];
    int count = 0;
    page.CollectChanges(jobs, 32, &count);
    std::vector<QByteArray> commands;
    for (int i = 0; i < count; ++i)
        commands.push_back(jobs[i].command);
    return commands;
}

QStringList Items(const QComboBox* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

// The support mask is written in hexadecimal and the mode in decimal. A mode is the number of a
// bit in the mask: C0 has bits 6 and 7, so mode 7 is the second item of that list.
QByteArray NetworkLines(const char* support, const char* mode)
{
    return QByteArray("+SHOW:\r\nModelNet support   : ") + support + "\r\nModelNet mode      : " + mode + "\r\n";
}

// One run in the order of the fields: show the listing, load the backup if there is one, check
// items and selection, make the pick if there is one, then compare the commands. `selected` is
// therefore the position before the pick.
struct NetworkCase {
    const char* name;
    QByteArray device;                 // the listing shown
    std::optional<QByteArray> backup;  // then a settings file loaded, as a restore does
    QStringList items;
    int selected;
    std::optional<int> pick;  // the user picks this item
    std::vector<QByteArray> commands;
};

TEST(NetworkModePage, ListedSelectedAndSentByBit)
{
    // Items stand in bit order without gaps, so position and mode differ. C7 has bits 0, 1, 2, 6
    // and 7: mode 6 is at position 3 there, but at position 0 under C0. Picking position 0 under
    // C0 must send 6, not 0.
    const NetworkCase cases[] = {
        {"mask 0 empties the list", NetworkLines("0", "0"), {}, {}, -1, {}, {}},
        {"two bits with the mode selected", NetworkLines("C0", "7"), {}, {"Force 4G", "Prefer 4G"}, 1, 0,
         {"AT+NETMODE=6\r\n"}},
        {"bit 31 is an empty item", NetworkLines("80000000", "0"), {}, {""}, -1, 0, {"AT+NETMODE=31\r\n"}},
        {"a mode outside the mask selects and sends nothing", NetworkLines("C0", "1"), {}, {"Force 4G", "Prefer 4G"},
         -1, {}, {}},
        {"a negative mode selects and sends nothing", NetworkLines("C1", "-1"), {}, {"Auto", "Force 4G", "Prefer 4G"},
         -1, {}, {}},
        {"a mask wider than 32 bits keeps its low bits", NetworkLines("3000000C0", "6"), {},
         {"Force 4G", "Prefer 4G"}, 0, {}, {}},
        // Same list position (1) on both modems, different modes: position alone would send nothing.
        {"restoring another mask with another mode sends the mode", NetworkLines("C0", "7"), NetworkLines("C7", "1"),
         {"Auto", "Force 3G", "Force 2G", "Force 4G", "Prefer 4G"}, 1, {}, {"AT+NETMODE=1\r\n"}},
        // Same mode at different positions (3 and 0): position alone would send a write.
        {"restoring another mask with the same mode sends nothing", NetworkLines("C7", "6"), NetworkLines("C0", "6"),
         {"Force 4G", "Prefer 4G"}, 0, {}, {}},
        {"a file without the mode keeps the list", NetworkLines("C0", "7"), QByteArray("ModelNet support: C7\r\n"),
         {"Force 4G", "Prefer 4G"}, 1, {}, {}},
    };
    SetThreadLanguage(Language::English);
    for (const NetworkCase& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceSettings store;
        CDialogOthers page(store);
        auto* list = qobject_cast<QComboBox*>(page.control(1049));
        page.ShowDeviceConfig(c.device);
        // The restore comes after the listing because its changes are measured against what the
        // device reported: a file with mode 1 over a device in mode 7 yields AT+NETMODE=1, while
        // an equal mode yields nothing.
        if (c.backup)
            page.LoadConfigText(*c.backup);
        EXPECT_EQ(Items(list), c.items);
        EXPECT_EQ(list->currentIndex(), c.selected);
        if (c.pick)
            list->setCurrentIndex(*c.pick);
        EXPECT_EQ(Commands(page), c.commands);
    }
}

// A single listing line and the list position it must lead to; -1 means nothing is selected.
struct NumberedListCase {
    const char* name;
    int control;
    const char* line;
    QStringList items;
    int selected;
};

// Here the number is the position itself, with no mask between. A number below 0 or past the last
// item clears the selection, while text without digits counts as 0. Direct delivery has "Enable"
// first, so its 0 means enabled, the reverse of the "Disable" / "Enable" lists.
TEST(NumberedLists, AuthenticationAndDirectDeliveryReadTheirNumber)
{
    const NumberedListCase cases[] = {
        {"authentication PAP", 1052, "PPP Auth mode: 2\r\n", {"Auto", "CHAP", "PAP"}, 2},
        {"authentication past the table", 1052, "PPP Auth mode: 3\r\n", {"Auto", "CHAP", "PAP"}, -1},
        {"authentication negative", 1052, "PPP Auth mode: -1\r\n", {"Auto", "CHAP", "PAP"}, -1},
        {"authentication without digits is Auto", 1052, "PPP Auth mode: abc\r\n", {"Auto", "CHAP", "PAP"}, 0},
        {"direct delivery 0 is Enable", 1057, "Deliver Recved Tcp Data Directly: 0\r\n", {"Enable", "Disable"}, 0},
        {"direct delivery 1 is Disable", 1057, "Deliver Recved Tcp Data Directly: 1\r\n", {"Enable", "Disable"}, 1},
        {"direct delivery past the table", 1057, "Deliver Recved Tcp Data Directly: 2\r\n", {"Enable", "Disable"}, -1},
    };
    SetThreadLanguage(Language::English);
    for (const NumberedListCase& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceSettings store;
        CDialogOthers page(store);
        auto* list = qobject_cast<QComboBox*>(page.control(c.control));
        page.ShowDeviceConfig(c.line);
        EXPECT_EQ(Items(list), c.items);
        EXPECT_EQ(list->currentIndex(), c.selected);
        // Showing a value is no edit, even when it fits no item and leaves the list unselected.
        EXPECT_TRUE(Commands(page).empty());
    }
}

// Control ids are unique only within a page: 1069 and 1071 also name fields of other pages. The
// first two lists have items of their own; the other six hold the two words for off and on.
constexpr int kGpsLists[] = {1115, 1116, 1114, 1069, 1070, 1071, 1072, 1073};

// Follows one page through three states: as created, after a listing without GPS lines, and after
// a listing with some of them. The created items stay Chinese although the language is English and
// ApplyLanguage has run; only a listing line for a list replaces its items.
TEST(GpsLists, CreatedWithChineseItemsAndNoSelectionUntilAListingNamesThem)
{
    SetThreadLanguage(Language::English);
    DeviceSettings store;
    CDialogGps page(store);
    page.ApplyLanguage();
    const auto list = [&](int id) { return qobject_cast<QComboBox*>(page.control(id)); };
    EXPECT_EQ(Items(list(1115)), (QStringList{"禁用", "网络", "串口", "网络/串口"}));
    EXPECT_EQ(Items(list(1116)), (QStringList{"TCP", "UDP"}));
    for (int id : kGpsLists) {
        if (id != 1115 && id != 1116) {
            EXPECT_EQ(Items(list(id)), (QStringList{"禁用", "启用"})) << id;
        }
        EXPECT_EQ(list(id)->currentIndex(), -1) << id;
    }

    // A modem without GPS: nothing changes and nothing is sent.
    page.ShowDeviceConfig("+SHOW:\r\nTotal Servers: 1\r\n");
    for (int id : kGpsLists)
        EXPECT_EQ(list(id)->currentIndex(), -1) << id;
    EXPECT_TRUE(Commands(page).empty());

    // GPS without the GPGLL line: that list keeps its created items; picking one sends it.
    page.ShowDeviceConfig("+SHOW:\r\nGPS transmit channel: 1\r\nGPS GPGSV: 0\r\n");
    // The line for this list brought the words of the current language, and its number 1 selects
    // the second of them.
    EXPECT_EQ(Items(list(1115)), (QStringList{"Disable", "Net", "Serial", "Net/Serial"}));
    EXPECT_EQ(list(1115)->currentText(), "Net");
    EXPECT_EQ(list(1072)->currentText(), "Disable");
    EXPECT_EQ(Items(list(1073)), (QStringList{"禁用", "启用"}));
    EXPECT_EQ(list(1073)->currentIndex(), -1);
    // Going from no selection to index 1 counts as a change and sends 1. The lists set by the
    // listing are unchanged, so this is the only command.
    list(1073)->setCurrentIndex(1);
    EXPECT_EQ(Commands(page), std::vector<QByteArray>{"AT+GPSGLL=1\r\n"});
}

// The second listing has no GPS lines, so the picked index 1 stays visible, but the pending write
// must be dropped: a modem that reports no GPS is sent no GPS command. Only positions are
// compared, so the test sets no language.
TEST(GpsLists, AChangeMadeBeforeAListingWithoutGpsIsNeverWritten)
{
    DeviceSettings store;
    CDialogGps page(store);
    page.ShowDeviceConfig("+SHOW:\r\nGPS GPGSV: 0\r\n");
    qobject_cast<QComboBox*>(page.control(1072))->setCurrentIndex(1);
    page.ShowDeviceConfig("+SHOW:\r\nTotal Servers: 1\r\n");
    EXPECT_EQ(qobject_cast<QComboBox*>(page.control(1072))->currentIndex(), 1);
    EXPECT_TRUE(Commands(page).empty());
}

}  // namespace
