#include "modem_fixture.h"

namespace {

using quillon::sim::LineSettings;

TEST_F(ModemFixture, RecordsTheLineSettingsTheToolOpenedWith)
{
    EXPECT_FALSE(sim.openingLineSettings()) << "nothing before the first byte";
    peer.send("x");
    ASSERT_TRUE(sim.waitUntil([&] { return sim.openingLineSettings().has_value(); }, kTimeout));
    const LineSettings opened{115200, 8, 'N', 1, true, false, false};
    EXPECT_EQ(*sim.openingLineSettings(), opened) << sim.openingLineSettings()->text();
    EXPECT_EQ(opened.text(), "115200 8N1 raw");

    // A change while open shows now, not in what the port was opened with.
    // (A pseudo-terminal keeps 8 data bits and no parity whatever is asked.)
    ASSERT_TRUE(peer.setLine(9600, 8, 'N', 2, false));
    EXPECT_EQ(sim.lineSettings()->text(), "9600 8N2 cooked");
    EXPECT_EQ(*sim.openingLineSettings(), opened);

    // The next opening is recorded at its own first byte.
    peer.close();
    ASSERT_TRUE(sim.waitUntil([&] { return !sim.toolHoldsPort(); }, kTimeout));
    SerialPeer again(sim.portPath());
    ASSERT_TRUE(again.isOpen() && again.setLine(19200, 8, 'N', 1, true));
    again.send("x");
    ASSERT_TRUE(sim.waitUntil([&] { return sim.openingLineSettings()->baud == 19200; }, kTimeout));
    EXPECT_EQ(sim.openingLineSettings()->text(), "19200 8N1 raw");
}

}  // namespace
