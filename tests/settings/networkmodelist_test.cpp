// The network-mode list read from a listing: which modes it offers and which one it selects,
// by bit, whatever the mask and the mode look like.
#include "settings/networkmode.h"
#include "settings/networkmodelist.h"

#include <gtest/gtest.h>

#include <string>

using namespace quillon;

namespace {

std::string Listing(std::string_view support, std::string_view mode)
{
    return "ModelNet support: " + std::string(support) + "\r\nModelNet mode: " + std::string(mode) + "\r\n";
}

TEST(NetworkModeList, MaskAndModeGiveTheItemsAndTheSelection)
{
    const struct {
        const char* name;
        std::string_view support;
        std::string_view mode;
        std::vector<int> bits;
        int selectedBit;
    } cases[] = {
        {"mask 0 offers nothing", "0", "0", {}, -1},
        {"two bits, mode among them", "C0", "7", {6, 7}, 7},
        {"0x prefix", "0xC0", "6", {6, 7}, 6},
        {"scattered bits keep their numbers", "C1", "7", {0, 6, 7}, 7},
        {"bit 31", "80000000", "31", {31}, 31},
        {"mode outside the mask", "C0", "1", {6, 7}, -1},
        {"no hexadecimal digit is 0", "zz", "0", {}, -1},
        {"wider than 32 bits keeps the low 32", "1000000C0", "6", {6, 7}, 6},
        {"far wider than 64 bits", "123456789ABCDEF0123456789000000C0", "7", {6, 7}, 7},
        {"negative mode selects nothing", "C1", "-1", {0, 6, 7}, -1},
        {"mode without digits is 0", "C1", "abc", {0, 6, 7}, 0},
        {"mode past int selects nothing", "C1", "4294967296", {0, 6, 7}, -1},
    };
    for (const auto& c : cases) {
        const auto list = ReadNetworkModeList(Listing(c.support, c.mode));
        ASSERT_TRUE(list.has_value()) << c.name;
        EXPECT_EQ(list->bits, c.bits) << c.name;
        EXPECT_EQ(list->selectedBit, c.selectedBit) << c.name;
    }
}

TEST(NetworkModeList, AllBitsOfferTheWholeTableInBitOrder)
{
    const auto list = ReadNetworkModeList(Listing("FFFFFFFF", "12"));
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->bits.size(), 32u);
    EXPECT_EQ(list->bits.front(), 0);
    EXPECT_EQ(list->bits.back(), 31);
    EXPECT_EQ(list->SelectedIndex(), 12);
    EXPECT_EQ(ReadNetworkModeList(Listing("FFFFFFFF", "32"))->selectedBit, -1) << "past the table";
    EXPECT_EQ(kNetworkModes[12], "Force LTE");
    EXPECT_EQ(kNetworkModes[31], "");
}

TEST(NetworkModeList, EitherLabelMissingLeavesTheListAlone)
{
    EXPECT_FALSE(ReadNetworkModeList("ModelNet support: C0\r\n").has_value());
    EXPECT_FALSE(ReadNetworkModeList("ModelNet mode: 7\r\n").has_value());
    EXPECT_FALSE(ReadNetworkModeList("ModelNet support: C0\r\nModelNet mode: 7").has_value()) << "no line end";
}

}  // namespace
