#include "modem_fixture.h"

#include <map>

namespace {

// label -> value of every "label: value" line of a listing, labels trimmed.
std::map<std::string, std::string> parseListing(const std::string& text)
{
    std::map<std::string, std::string> values;
    std::size_t start = text.find("+SHOW:\r\n");
    if (start == std::string::npos)
        return values;
    for (start += 8;;) {
        const std::size_t end = text.find("\r\n", start);
        const std::string line = text.substr(start, end - start);
        const std::size_t colon = line.find(':');
        if (end == std::string::npos || colon == std::string::npos)
            break;  // the verdict line ends the listing
        const std::string label = line.substr(0, line.find_last_not_of(' ', colon - 1) + 1);
        const std::size_t value = line.find_first_not_of(' ', colon + 1);
        values[label] = value == std::string::npos ? "" : line.substr(value);
        start = end + 2;
    }
    return values;
}

struct PowerOnCase {
    const char* name;
    const char* probe;  // sent every 10 ms after power-on; "" for none
    std::vector<std::string> expected;  // texts that arrive, in this order
    ModemMode mode;
};

void PrintTo(const PowerOnCase& c, std::ostream* out)
{
    *out << c.name;
}

class PowerOn : public ModemFixture, public ::testing::WithParamInterface<PowerOnCase> {};

TEST_P(PowerOn, ProbeChoosesTheProgram)
{
    const PowerOnCase& c = GetParam();
    peer.send("sD");  // while the modem is off, nobody hears it
    sim.powerOn();
    if (*c.probe) {
        ASSERT_TRUE(peer.probeUntil(c.probe, c.expected.back(), kTimeout)) << peer.received();
    }
    ASSERT_TRUE(sim.waitForMode(c.mode, kTimeout));

    std::size_t at = 0;
    for (const std::string& text : c.expected) {
        at = peer.received().find(text, at);
        ASSERT_NE(at, std::string::npos) << text << " missing or out of order in " << peer.received();
    }
    if (c.expected.empty()) {
        EXPECT_TRUE(peer.staysQuiet(100ms)) << peer.received();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Probes, PowerOn,
    ::testing::Values(
        PowerOnCase{"ConfigurationAfterS", "s", {"CONFIGURE PROGRAM\r\n", "MGSM INIT\r\n"}, ModemMode::Configuration},
        PowerOnCase{"LoaderAfterD", "D", {"HKestrun Vexomet", "\r\n"}, ModemMode::Loader},
        PowerOnCase{"DataWithoutProbe", "", {}, ModemMode::Data}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModemFixture, SwitchesOnAfterTheGivenDelay)
{
    sim.powerOnAfter(500ms);
    EXPECT_EQ(sim.mode(), ModemMode::Off);
    ASSERT_TRUE(peer.probeUntil("s", "CONFIGURE PROGRAM\r\n", kTimeout)) << peer.received();
}

TEST_F(ModemFixture, ListingNamesEachLabelFirstOnItsOwnLine)
{
    // The tool takes the first occurrence of a label anywhere in the text,
    // so no label may appear inside an earlier line.
    const std::string listing = sim.listing();
    const auto values = parseListing(listing + "OK\r\n");
    EXPECT_EQ(values.size(), 89u) << "the labels of every parameter page";
    for (const auto& [label, value] : values) {
        const std::size_t first = listing.find(label);
        EXPECT_EQ(listing.substr(first - 2, 2), "\r\n") << label << " first occurs inside another line";
    }
    EXPECT_EQ(values.at("ModelNet support"), "C7");
    EXPECT_EQ(values.at("Work Mode"), "TCP");
}

TEST_F(ModemFixture, WritesAreListedAndFactoryUndoesThem)
{
    enterConfiguration();
    const struct {
        const char* command;
        const char* label;
        const char* listed;
    } writes[] = {
        {"AT+IPAD=10.0.0.5", "Server's Ip", "10.0.0.5"},
        {"AT+SERMODE=7E1", "Serial port commu mode", "7-EVN-1"},
        {"AT+ACTI=SMSD", "Activate Method", "SMS-DAEMON"},
        {"AT+NETMODE=7", "ModelNet mode", "7"},
        {"AT+GPSGSV=1", "GPS GPGSV", "1"},
        {"AT+PHONE1=139001,139002", "sms Phone1 No.", "139001,139002"},
    };
    for (const auto& write : writes)
        ASSERT_NE(exchange(write.command).find("OK\r\n"), std::string::npos) << write.command;

    auto listed = parseListing(exchange("AT+SHOW"));
    for (const auto& write : writes)
        EXPECT_EQ(listed[write.label], write.listed) << write.command;
    EXPECT_EQ(sim.value("SERMODE"), "7-EVN-1");

    ASSERT_NE(exchange("AT+FACTORY").find("OK\r\n"), std::string::npos);
    listed = parseListing(exchange("AT+SHOW"));
    EXPECT_EQ(listed["Server's Ip"], "203.0.113.10");
    EXPECT_EQ(listed["Serial port commu mode"], "8-NON-1");
}

TEST_F(ModemFixture, RefusedCommandsAnswerErrorAndChangeNothing)
{
    enterConfiguration();
    const std::string before = sim.listing();
    for (const char* command : {"AT+NOSUCH=1", "AT+MODE=FOO", "AT+SERMODE=8-NON-1", "AT+NETMODE=3",
                                "AT+NETSUPPORT=FF", "AT+SHOW=1", "AT+BOGUS"})
        EXPECT_NE(exchange(command).find("ERROR\r\n"), std::string::npos) << command;
    EXPECT_EQ(sim.listing(), before);
}

TEST_F(ModemFixture, EchoesUntilNoEcho)
{
    enterConfiguration();
    EXPECT_EQ(exchange("AT"), "AT\r\nOK\r\n");
    EXPECT_EQ(exchange("AT+NOECHO"), "AT+NOECHO\r\nOK\r\n");
    EXPECT_EQ(exchange("AT"), "OK\r\n");
    EXPECT_EQ(exchange("AT+MODE?"), "+MODE: TCP\r\nOK\r\n");
}

TEST_F(ModemFixture, QueriesAnswerBeforeTheirVerdict)
{
    enterConfiguration();
    for (const char* query : {"ATI", "AT+VER", "AT+CSQ", "AT+CPIN?", "AT+CGATT?", "AT+ACTI?", "AT+IPR?"}) {
        const std::string reply = exchange(query);
        EXPECT_GT(reply.size(), std::string(query).size() + 6) << query << ": " << reply;
        EXPECT_TRUE(reply.ends_with("\r\nOK\r\n")) << query << ": " << reply;
    }
    EXPECT_NE(exchange("AT+IPR?").find("+IPR: 115200\r\n"), std::string::npos);
}

TEST_F(ModemFixture, ClockTakesTheSetTimeAndRefusesOtherForms)
{
    enterConfiguration();
    ASSERT_NE(exchange("AT+EXCCLK=\"2015/06/01,08:05:09\",1").find("OK\r\n"), std::string::npos);
    EXPECT_NE(exchange("AT+EXCCLK?").find("+EXCCLK: \"2015/06/01,08:05:"), std::string::npos);
    for (const char* bad : {"AT+EXCCLK=2015/06/01,08:05:09,1", "AT+EXCCLK=\"2015-06-01,08:05:09\",1",
                            "AT+EXCCLK=\"2015/13/01,08:05:09\",1", "AT+EXCCLK=\"2015/02/30,08:05:09\",1",
                            "AT+EXCCLK=\"2015/06/01,24:00:00\",1", "AT+EXCCLK=\"2015/06/01,08:05:09\",7"})
        EXPECT_NE(exchange(bad).find("ERROR\r\n"), std::string::npos) << bad;
}

TEST_F(ModemFixture, EscapeAndQuitSwitchBetweenDataAndCommands)
{
    enterData();
    peer.send("hello");
    ASSERT_TRUE(peer.waitFor("hello", kTimeout));

    peer.send("-a--b");  // dashes, but not three in a row
    ASSERT_TRUE(peer.waitFor("hello-a--b", kTimeout));
    EXPECT_EQ(sim.mode(), ModemMode::Data);

    peer.clearReceived();
    peer.send("---");
    ASSERT_TRUE(peer.waitFor("---OK\r\n", kTimeout)) << peer.received();
    EXPECT_EQ(sim.mode(), ModemMode::Command);
    EXPECT_NE(exchange("AT+SHOW").find("+SHOW:"), std::string::npos);

    EXPECT_EQ(exchange("AT+QUIT"), "AT+QUIT\r\nOK\r\n");
    EXPECT_EQ(sim.mode(), ModemMode::Data);
    peer.clearReceived();
    peer.send("AT\r\n");
    ASSERT_TRUE(peer.waitFor("AT\r\n", kTimeout));
    EXPECT_TRUE(peer.staysQuiet(100ms)) << "data mode answered a command: " << peer.received();
    EXPECT_EQ(sim.receivedCommands(), (std::vector<std::string>{"---", "AT+SHOW", "AT+QUIT"}));
}

TEST_F(ModemFixture, ResetPowerCyclesBackToTheBanner)
{
    enterConfiguration();
    ASSERT_NE(exchange("AT+RESET").find("OK\r\n"), std::string::npos);
    peer.clearReceived();
    catchBanner();
    EXPECT_EQ(exchange("AT"), "AT\r\nOK\r\n");  // echo is back on after the restart
}

TEST_F(ModemFixture, PortSurvivesCloseAndReopenAndHangsUpWhenUnplugged)
{
    enterConfiguration();
    peer.close();
    SerialPeer again(sim.portPath());
    ASSERT_TRUE(again.isOpen());
    again.send("AT\r\n");
    EXPECT_TRUE(again.waitFor("OK\r\n", kTimeout)) << again.received();

    sim.unplug();
    EXPECT_TRUE(again.waitForHangUp(kTimeout));
}

TEST_F(ModemFixture, FailedCommandAnswersErrorTheGivenNumberOfTimes)
{
    enterConfiguration();
    sim.failCommand("at+ver", 2);
    EXPECT_NE(exchange("AT+VER").find("ERROR\r\n"), std::string::npos);
    EXPECT_NE(exchange("AT+VER").find("ERROR\r\n"), std::string::npos);
    EXPECT_NE(exchange("AT+VER").find("+VER:"), std::string::npos);

    sim.failCommand("AT+IPAD", 1);  // a refused write stores nothing
    EXPECT_NE(exchange("AT+IPAD=1.2.3.4").find("ERROR\r\n"), std::string::npos);
    EXPECT_EQ(sim.value("IPAD"), "203.0.113.10");
}

struct ReplyFaultCase {
    const char* name;
    std::function<void(ModemSimulator&)> plan;
    const char* command;
    std::function<void(const std::string& reply, std::chrono::milliseconds took)> check;
};

void PrintTo(const ReplyFaultCase& c, std::ostream* out)
{
    *out << c.name;
}

class ReplyFault : public ModemFixture, public ::testing::WithParamInterface<ReplyFaultCase> {};

TEST_P(ReplyFault, ShapesTheReply)
{
    enterConfiguration();
    ASSERT_NE(exchange("AT+NOECHO").find("OK"), std::string::npos);
    GetParam().plan(sim);
    const auto start = std::chrono::steady_clock::now();
    const std::string reply = exchange(GetParam().command, 1s);
    GetParam().check(reply, std::chrono::ceil<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start));
    sim.clearFaults();
    EXPECT_EQ(exchange("AT"), "OK\r\n") << "the next command is answered normally";
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ReplyFault,
    ::testing::Values(
        ReplyFaultCase{"Dropped", [](ModemSimulator& s) { s.dropReply("AT+VER"); }, "AT+VER",
                       [](const std::string& reply, auto) { EXPECT_EQ(reply, ""); }},
        ReplyFaultCase{"Delayed", [](ModemSimulator& s) { s.delayReply("AT+VER", 300ms); }, "AT+VER",
                       [](const std::string& reply, auto took) {
                           EXPECT_NE(reply.find("+VER:"), std::string::npos);
                           EXPECT_GE(took, 300ms);
                       }},
        ReplyFaultCase{"Split", [](ModemSimulator& s) { s.splitReplies(4, 20ms); }, "AT+CPIN?",
                       [](const std::string& reply, auto took) {
                           EXPECT_EQ(reply, "+CPIN: READY\r\nOK\r\n");
                           EXPECT_GE(took, 4 * 20ms);  // five pieces, four gaps
                       }},
        ReplyFaultCase{"NulBytes", [](ModemSimulator& s) { s.insertNulInReplies(true); }, "AT+CSQ",
                       [](const std::string& reply, auto) {
                           EXPECT_EQ(reply, std::string("\0+CSQ: 24,99\r\n\0OK\r\n", 19));
                       }},
        ReplyFaultCase{"NoGps", [](ModemSimulator& s) { s.omitGpsFromListing(true); }, "AT+SHOW",
                       [](const std::string& reply, auto) {
                           EXPECT_NE(reply.find("Dns Server4's Ip"), std::string::npos);
                           EXPECT_EQ(reply.find("GPS"), std::string::npos);
                       }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ModemData, SendsItsOwnDataOnATimer)
{
    ModemTimings timings = fastTimings();
    timings.dataInterval = 50ms;
    ModemSimulator sim(timings);
    SerialPeer peer(sim.portPath());
    sim.powerOn();
    EXPECT_TRUE(peer.waitFor("SERVER DATA 0001\r\nSERVER DATA 0002\r\n", 3s)) << peer.received();
}

TEST_F(ModemFixture, NoiseHasNoLineEnds)
{
    enterData();
    sim.sendNoise(5000);
    ASSERT_TRUE(peer.waitUntil([](const std::string& text) { return text.size() >= 5000; }, kTimeout));
    EXPECT_EQ(peer.received().size(), 5000u);
    EXPECT_EQ(peer.received().find_first_of("\r\n"), std::string::npos);
}

}  // namespace
