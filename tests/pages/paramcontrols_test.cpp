// Each kind of parameter control filled from a listing value and read back.
#include "pages/ipaddresscontrol.h"
#include "pages/paramcontrols.h"
#include "settings/paramrow.h"
#include "settings/devicesettings.h"
#include "settings/devicetext.h"
#include "resources/loadtext.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace quillon;

namespace {

// TCP is a prefix of TCPLONG, so a reader that matched by prefix instead of equality would pick
// the wrong item.
constexpr std::string_view kModes[] = {"TCP", "UDP", "TCPLONG"};
// Parallel to the items below, with a gap, so that value and position differ: 3 stands at index 1
// and means TTL.
constexpr std::string_view kKeepValues[] = {"0", "3", "4"};
constexpr std::string_view kKeepItems[] = {"Disable", "TTL", "ICMP"};

QStringList Items(const QComboBox& combo)
{
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    return items;
}

// The combo is a member, so a test can fill it repeatedly and see whether an earlier selection
// survives.
class ParamControls : public testing::Test {
protected:
    void SetUp() override { SetThreadLanguage(Language::English); }
    // As a page fills a drop-down row from a listing value.
    void Fill(const ParamRow& row, std::string_view value) { FillIndexCombo(&combo, row.items, SelectedIndex(row, value)); }
    static ParamRow Choice(std::span<const std::string_view> items)
    {
        return {.kind = ParamKind::Choice, .items = items};
    }
    static ParamRow Keep() { return {.kind = ParamKind::MappedChoice, .items = kKeepItems, .listed = kKeepValues}; }
    QComboBox combo;
};

TEST_F(ParamControls, ChoiceSelectsTheEqualItem)
{
    Fill(Choice(kModes), "TCPLONG");
    EXPECT_EQ(Items(combo), QStringList({"TCP", "UDP", "TCPLONG"}));
    EXPECT_EQ(combo.currentIndex(), 2);
}

// The first fill selects UDP, so the later ones must actively clear a selection and not merely
// leave a new list alone.
TEST_F(ParamControls, ValueMatchingNoItemLeavesNoSelection)
{
    Fill(Choice(kModes), "UDP");
    Fill(Choice(kModes), "TCP LONG");
    EXPECT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.currentIndex(), -1);
    Fill(Choice(kModes), "");
    EXPECT_EQ(combo.currentIndex(), -1);
    // TTL is an item's text but not one of the values 0, 3 and 4.
    Fill(Keep(), "TTL");
    EXPECT_EQ(combo.currentIndex(), -1) << "the value table decides, not the shown items";
}

TEST_F(ParamControls, MappedChoiceSelectsByTheValueTable)
{
    Fill(Keep(), "3");
    EXPECT_EQ(Items(combo), QStringList({"Disable", "TTL", "ICMP"}));
    EXPECT_EQ(combo.currentIndex(), 1);
}

// Six numbered items run from 0 to 5, so 6 is the first number without an item and selects
// nothing.
TEST_F(ParamControls, NumberedChoiceSelectsTheNumber)
{
    Fill(Choice(NumberedItems(6)), "2");
    EXPECT_EQ(Items(combo), QStringList({"0", "1", "2", "3", "4", "5"}));
    EXPECT_EQ(combo.currentIndex(), 2);
    Fill(Choice(NumberedItems(6)), "6");
    EXPECT_EQ(combo.currentIndex(), -1);
}

TEST_F(ParamControls, SwitchIsDisabledOnlyForZero)
{
    // Only the exact text "0" turns a switch off; the empty value and "00" both count as enabled.
    const std::pair<std::string_view, int> cases[] = {{"0", 0}, {"1", 1}, {"2", 1}, {"word", 1}, {"", 1}, {"00", 1}};
    for (const auto& [value, index] : cases) {
        FillSwitchCombo(&combo, SwitchIndex(value));
        EXPECT_EQ(Items(combo), QStringList({"Disable", "Enable"}));
        EXPECT_EQ(combo.currentIndex(), index) << value;
    }
}

TEST_F(ParamControls, SwitchWordsFollowTheLanguage)
{
    SetThreadLanguage(Language::Chinese);
    FillSwitchCombo(&combo, 0);
    EXPECT_EQ(Items(combo), QStringList({"禁用", "启用"}));
}

TEST_F(ParamControls, TextKeepsTheModemsBytes)
{
    QLineEdit edit;
    // The hyphen also ends the last hex escape. A hex digit directly after \xC3 would be read as
    // part of it.
    SetEditText(&edit, "\xC9\xE8\xD6\xC3-7E01");  // GB18030 for 设置
    EXPECT_EQ(edit.text(), QStringLiteral("设置-7E01"));
    EXPECT_EQ(DeviceBytes(ControlText(&edit)), "\xC9\xE8\xD6\xC3-7E01");
}

TEST_F(ParamControls, IpAddressFromAListingValue)
{
    // An octet keeps its low eight bits, 300 - 256 = 44; leading zeros are dropped and missing
    // octets become 0.
    const std::pair<std::string_view, QString> cases[] = {
        {"300.1.2.3", "44.1.2.3"},        {"192.168.001.001", "192.168.1.1"},
        {"10.1", "10.1.0.0"},             {"", "0.0.0.0"},
        {"8.8.8.8", "8.8.8.8"},
    };
    IpAddressControl ip;
    for (const auto& [value, shown] : cases) {
        ip.setAddress(0x01020304);
        SetIpControl(&ip, value);
        EXPECT_EQ(ControlText(&ip), shown) << value;
    }
}

TEST(IpAddressControl, TypesOnlyOctetsAndADotMovesOn)
{
    IpAddressControl ip;
    ip.show();
    ip.activateWindow();
    // Keyboard focus moves only within an active window, so the test waits for that before typing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ip));
    const auto fields = ip.findChildren<QLineEdit*>();
    ASSERT_EQ(fields.size(), 4);
    for (QLineEdit* field : fields)
        field->clear();
    fields[0]->setFocus();
    QTest::keyClicks(fields[0], "300");
    // The third key is refused because 300 exceeds 255, while the two digits before it stay.
    EXPECT_EQ(fields[0]->text(), "30") << "300 is no octet";
    QTest::keyClicks(fields[0], ".");
    // Waits up to a second, since the focus change may need the event loop to run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fields[1]->hasFocus(); }, 1000));
    QTest::keyClicks(fields[1], "255");
    EXPECT_EQ(ip.text(), "30.255.0.0") << "a blank number reads as 0";
}

}  // namespace
