/*
 * Switches on special behaviours of the simulated modem and checks what each one does to the
 * listing, the mode parameters or the banners. The listing cases first take a plain listing as a
 * baseline, then set the traps and ask again, with labels() turning each reply into a list in its
 * original order. The banner tests set their traps before power-on, because the banners are sent
 * during the start.
 */
#include "modem_fixture.h"

#include <algorithm>
#include <map>

namespace {

// The label of every "label: value" line in the order listed.
std::vector<std::string> labels(const std::string& text)
{
    // Duplicates and order are kept. A line counts only if it ends in CRLF and has a colon with a
    // blank on both sides, so the marker, blank lines and the verdict are passed over.
    std::vector<std::string> found;
    for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        const std::string line = text.substr(start, end - start);
        const std::size_t colon = line.find(" : ");
        // `colon` is the position of the blank before the colon; searching back from there drops
        // the padding behind the label.
        if (colon != std::string::npos)
            found.push_back(line.substr(0, line.find_last_not_of(' ', colon) + 1));
    }
    return found;
}

// Gives the size of the list when the item is not in it, which the cases use as the sign of a
// missing label.
std::size_t indexOf(const std::vector<std::string>& list, const std::string& item)
{
    return static_cast<std::size_t>(std::find(list.begin(), list.end(), item) - list.begin());
}

struct ListingCase {
    const char* name;
    ModemTraps traps;
    std::function<void(const std::string& reply, ModemSimulator& sim)> check;
};

void PrintTo(const ListingCase& c, std::ostream* out)
{
    *out << c.name;
}

class ListingTrap : public ModemFixture, public ::testing::WithParamInterface<ListingCase> {};

TEST_P(ListingTrap, ShapesTheListing)
{
    enterQuietConfiguration();
    const std::vector<std::string> plain = labels(exchange("AT+SHOW"));
    // The baseline makes the counts in the cases meaningful: 88 or more than 89 is then the work
    // of the trap.
    ASSERT_EQ(plain.size(), 89u);
    sim.setTraps(GetParam().traps);
    const std::string reply = exchange("AT+SHOW");
    peer.staysQuiet(30ms);  // anything behind the verdict
    // All that was received is judged, not just what exchange() returned, since bytes may follow
    // the verdict.
    GetParam().check(peer.received(), sim);
    // The traps stay set after a listing; they are not used up by it.
    EXPECT_EQ(sim.traps(), GetParam().traps);
}

void longerLabelsFirst(const std::string& reply, ModemSimulator& sim)
{
    const std::vector<std::string> listed = labels(reply);
    ASSERT_EQ(listed.size(), 89u);
    for (const std::string& shorter : listed) {
        for (const std::string& longer : listed) {
            // Whenever one label contains another, the longer one must come first. "Dns Server's
            // Ip" before "Server's Ip" means that a plain search for the shorter text first hits
            // the wrong line.
            if (longer != shorter && longer.find(shorter) != std::string::npos) {
                EXPECT_LT(indexOf(listed, longer), indexOf(listed, shorter)) << longer << " / " << shorter;
            }
        }
    }
    EXPECT_LT(indexOf(listed, "Dns Server's Ip"), indexOf(listed, "Server's Ip"));
    EXPECT_LT(indexOf(listed, "Heart Server1's Ip"), indexOf(listed, "Server1's Ip"));
    // The first line holds the text of a later label in its value.
    EXPECT_EQ(listed.front(), "COM Fixed Info");
    EXPECT_EQ(sim.value("COMFIXINFO"), "Work Mode:UDP");
    // The first "Work Mode" in the reply must lie before the end of the first line, so it is part
    // of that line's value and not the label itself.
    const std::size_t firstWorkMode = reply.find("Work Mode");
    EXPECT_LT(firstWorkMode, reply.find("\r\n", reply.find("COM Fixed Info"))) << "inside the first line";
}

// The counts follow from the 89 labels of the baseline: one parameter left out gives 88, and so
// does a last line without a line end, which labels() does not count.
INSTANTIATE_TEST_SUITE_P(
    Traps, ListingTrap,
    ::testing::Values(
        ListingCase{"LongerLabelsFirst", {.longerLabelsFirst = true}, longerLabelsFirst},
        ListingCase{"WithoutShowMarker", {.withoutShowMarker = true},
                    [](const std::string& reply, ModemSimulator&) {
                        EXPECT_EQ(reply.find("+SHOW:"), std::string::npos);
                        EXPECT_EQ(labels(reply).size(), 89u);
                        EXPECT_TRUE(reply.ends_with("\r\n\r\nOK\r\n"));
                    }},
        ListingCase{"MissingParameter", {.missingParameter = "PORT"},
                    [](const std::string& reply, ModemSimulator& sim) {
                        const std::vector<std::string> listed = labels(reply);
                        EXPECT_EQ(listed.size(), 88u);
                        EXPECT_EQ(indexOf(listed, "Server's Port"), listed.size());
                        // Another label contains the text "Server's Port", so a plain search could
                        // not show that the line is gone; the index above can.
                        EXPECT_NE(reply.find("Secondary Server's Port"), std::string::npos);
                        EXPECT_EQ(sim.value("PORT"), "5001") << "left out of the listing only";
                    }},
        ListingCase{"LineAfterVerdict", {.lineAfterVerdict = true},
                    [](const std::string& reply, ModemSimulator&) {
                        const std::size_t verdict = reply.rfind("\r\nOK\r\n");
                        ASSERT_NE(verdict, std::string::npos);
                        // The verdict with both its line ends is 6 characters long, so this is
                        // exactly what follows it.
                        const std::string after = reply.substr(verdict + 6);
                        EXPECT_TRUE(after.starts_with("GPS GPGLL")) << after;
                        EXPECT_TRUE(after.ends_with(": 0")) << "no line end: " << after;
                        EXPECT_EQ(labels(reply).size(), 88u) << "the last line is only behind the verdict";
                    }},
        ListingCase{"Oversized", {.oversizedListing = true},
                    [](const std::string& reply, ModemSimulator&) {
                        // An offset above 8191 means that at least 8192 bytes stand before the
                        // verdict.
                        EXPECT_GT(reply.find("OK\r\n"), 8191u);
                        EXPECT_TRUE(reply.ends_with("\r\n\r\nOK\r\n"));
                        EXPECT_GT(labels(reply).size(), 89u);
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModemFixture, ClearFaultsEndsTheTraps)
{
    // Two unrelated traps are set, so that clearing only one of them would be noticed in the
    // comparison with the default.
    sim.setTraps({.withoutShowMarker = true, .silentFrame = 2});
    sim.clearFaults();
    EXPECT_EQ(sim.traps(), ModemTraps{});
}

TEST_F(ModemFixture, ScatteredSupportMaskRefusesAListPosition)
{
    sim.setTraps({.scatteredSupportMask = true});
    enterQuietConfiguration();
    EXPECT_EQ(sim.value("NETSUPPORT"), "C1");
    EXPECT_EQ(sim.value("NETMODE"), "7");
    // "Prefer 4G" is mode 7, third in the list of modes 0, 6 and 7.
    EXPECT_EQ(exchange("AT+NETMODE=2"), "\r\nERROR\r\n");
    EXPECT_EQ(exchange("AT+NETMODE=6"), "\r\nOK\r\n");
    EXPECT_EQ(sim.value("NETMODE"), "6");

    // The mask is the module's: a factory reset puts back the settings, not the module's modes.
    EXPECT_EQ(exchange("AT+FACTORY"), "\r\nOK\r\n");
    EXPECT_EQ(sim.value("NETSUPPORT"), "C1");
    // The reset gives mode 0, not the 7 that was in force when the trap was set.
    EXPECT_EQ(sim.value("NETMODE"), "0");
    // The same refusal after the reset shows that the mask still decides which modes are taken.
    EXPECT_EQ(exchange("AT+NETMODE=2"), "\r\nERROR\r\n");
}

class Banners : public ModemFixture {
protected:
    // Waits only for the part of the first banner that comes before a split, so that a test can
    // look at the text before the rest arrives. A failed assertion leaves this helper only; the
    // calling test goes on.
    void switchOn(const ModemTraps& traps)
    {
        sim.setTraps(traps);
        sim.powerOn();
        peer.send("s");
        ASSERT_TRUE(peer.waitFor("CONFIGURE PRO", kTimeout)) << peer.received();
    }
};

TEST_F(Banners, WithoutMgsmInit)
{
    switchOn({.withoutMgsmInit = true});
    ASSERT_TRUE(peer.waitFor("CONFIGURE PROGRAM\r\n", kTimeout));
    // Ten times the normal gap is ample time for a second banner to show up if one were sent.
    peer.staysQuiet(10 * fastTimings().bannerGap);
    EXPECT_EQ(peer.received().find("MGSM"), std::string::npos) << peer.received();
    EXPECT_EQ(sim.mode(), ModemMode::Configuration);
}

// Each banner comes in two writes; the gap is long enough that the first
// part is surely read alone.
TEST_F(Banners, SplitAcrossWrites)
{
    switchOn({.bannerSplitGap = 300ms});
    EXPECT_TRUE(peer.received().ends_with("CONFIGURE PRO")) << peer.received();
    ASSERT_TRUE(peer.waitFor("MGSM ", kTimeout));
    // The rest of the first banner and the start of the second have arrived, and nothing after
    // them: the second one is split too.
    EXPECT_TRUE(peer.received().ends_with("CONFIGURE PROGRAM\r\nMGSM ")) << peer.received();
    ASSERT_TRUE(peer.waitFor("MGSM INIT\r\n", kTimeout));
}

TEST(ModemBanners, BothInOneWriteWithoutAGap)
{
    ModemTimings timings = fastTimings();
    timings.bannerGap = 0ms;
    ModemSimulator sim(timings);
    SerialPeer peer(sim.portPath());
    sim.powerOn();
    peer.send("s");
    ASSERT_TRUE(peer.waitFor("CONFIGURE PROGRAM", 3s));
    // There is no second wait: when the first banner has been read, the other one must already be
    // there behind it.
    EXPECT_TRUE(peer.received().ends_with("CONFIGURE PROGRAM\r\nMGSM INIT\r\n")) << peer.received();
}

}  // namespace
