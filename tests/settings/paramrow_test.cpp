// The value rules of a parameter row, without any widget.
#include "settings/paramrow.h"

#include <gtest/gtest.h>

using namespace quillon;

namespace {

// These arrays sit at namespace scope so that they outlive the rows that refer to them.
constexpr std::string_view kModes[] = {"TCP LONG", "UDP"};
constexpr std::string_view kKeepItems[] = {"none", "three", "four"};
// Runs parallel to kKeepItems: "4" is at index 2 and so selects "four". The values skip 1 and 2,
// so a value cannot be mistaken for its position.
constexpr std::string_view kKeepValues[] = {"0", "3", "4"};
// Shorter than kKeepValues on purpose of its case: "3" is found at index 1, past the only item, so
// the result must be -1.
constexpr std::string_view kShortItems[] = {"none"};
constexpr std::string_view kAuthTypes[] = {"Auto", "CHAP", "PAP"};

struct SelectionCase {
    const char* name;
    // Cases name only the fields they need; the others keep their defaults.
    ParamRow row;
    std::string_view value;
    // The item index, or -1 for no selection. NumberedItems(6) runs from 0 to 5, so "5" gives 5
    // and "6" gives -1.
    int expected;
};

TEST(ParamRowRules, ListingValueSelectsItsItemOrNone)
{
    const SelectionCase cases[] = {
        {"choice by text", {.kind = ParamKind::Choice, .items = kModes}, "UDP", 1},
        {"choice is byte exact", {.kind = ParamKind::Choice, .items = kModes}, "udp", -1},
        {"choice empty value", {.kind = ParamKind::Choice, .items = kModes}, "", -1},
        {"mapped by listed value", {.kind = ParamKind::MappedChoice, .items = kKeepItems, .listed = kKeepValues}, "4", 2},
        {"mapped never past its items",
         {.kind = ParamKind::MappedChoice, .items = kShortItems, .listed = kKeepValues}, "3", -1},
        {"numbered", {.kind = ParamKind::NumberedChoice, .items = NumberedItems(6)}, "5", 5},
        {"numbered out of range", {.kind = ParamKind::NumberedChoice, .items = NumberedItems(6)}, "6", -1},
        {"switch off only for 0", {.kind = ParamKind::Switch}, "0", 0},
        {"switch on for anything else", {.kind = ParamKind::Switch}, "x", 1},
        {"index by number", {.kind = ParamKind::IndexChoice, .items = kAuthTypes}, "2", 2},
        {"index past the items", {.kind = ParamKind::IndexChoice, .items = kAuthTypes}, "3", -1},
        {"index negative", {.kind = ParamKind::IndexChoice, .items = kAuthTypes}, "-1", -1},
        {"index without digits is 0", {.kind = ParamKind::IndexChoice, .items = kAuthTypes}, "abc", 0},
        {"index past int", {.kind = ParamKind::IndexChoice, .items = kAuthTypes}, "99999999999", -1},
    };
    for (const SelectionCase& c : cases)
        EXPECT_EQ(SelectedIndex(c.row, c.value), c.expected) << c.name;
}

TEST(ParamRowRules, TextRowsShowTheirValueAndAddressesDotted)
{
    EXPECT_EQ(ShownBytes({.kind = ParamKind::Text}, "abc def"), "abc def");
    // Each number loses its leading zeros, so 001 becomes 1; text that holds no address is shown
    // as all zeros.
    EXPECT_EQ(ShownBytes({.kind = ParamKind::IpAddress}, "192.168.001.001"), "192.168.1.1");
    EXPECT_EQ(ShownBytes({.kind = ParamKind::IpAddress}, "junk"), "0.0.0.0");
}

TEST(ParamRowRules, FillOrderFollowsFillThenPosition)
{
    // The expected order fits an unset fill counting as the row's position from one: the keys are
    // 3, 2 and 3, and the tie between controls 1 and 3 keeps table order.
    const ParamRow rows[] = {{.control = 1, .fill = 3}, {.control = 2}, {.control = 3}};
    std::vector<int> order;
    for (const ParamRow* row : FillOrder(rows))
        order.push_back(row->control);
    EXPECT_EQ(order, (std::vector<int>{2, 1, 3}));
}

}  // namespace
