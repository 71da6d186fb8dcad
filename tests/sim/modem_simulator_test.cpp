/*
 * Drives a simulated modem over its serial port and compares the replies, and the simulator's own
 * records, with exact expectations. Most tests run on ModemFixture, where `peer` is the tool's end
 * of the line and `sim` the modem's: a test brings the modem into a mode, sends text, and then
 * looks at the reply, at stored values or at the command log. Received text piles up in `peer`, so
 * a test that judges all of it must first drop what came before. Tables of cases feed the
 * parameterised tests, and echo, reply framing and planned faults are all state of `sim` that must
 * be set before the command they are to affect.
 */
#include "modem_fixture.h"

#include <algorithm>
#include <map>

namespace {

// label -> value of every "label: value" line of a listing, labels trimmed.
std::map<std::string, std::string> parseListing(const std::string& text)
{
    // Text without the marker gives an empty map, so a refused or empty reply shows up as missing
    // labels and not as an exception.
    std::map<std::string, std::string> values;
    std::size_t start = text.find("+SHOW:\r\n");
    if (start == std::string::npos)
        return values;
    // The marker is six characters and a line end, 8 in all, so `start` lands on the first label.
    for (start += 8;;) {
        const std::size_t end = text.find("\r\n", start);
        // When no line end is left, `end - start` is far too large and substr() stops at the end
        // of the text; the test below then leaves the loop.
        const std::string line = text.substr(start, end - start);
        const std::size_t colon = line.find(':');
        if (end == std::string::npos || colon == std::string::npos)
            break;  // the verdict line ends the listing
        // Only the first colon splits the line, so a value may hold colons itself. The label is
        // cut after its last character that is not a blank: in "Work Mode   : TCP" that is index
        // 8, which gives 9 characters.
        const std::string label = line.substr(0, line.find_last_not_of(' ', colon - 1) + 1);
        const std::size_t value = line.find_first_not_of(' ', colon + 1);
        // A label that comes twice keeps its last value and counts once, so the size of the map is
        // the number of different labels.
        values[label] = value == std::string::npos ? "" : line.substr(value);
        start = end + 2;
    }
    return values;
}

// A case with a probe needs at least one expected text, because the test waits for the last of
// them. A case without one expects silence.
struct PowerOnCase {
    const char* name;
    const char* probe;  // sent every 10 ms after power-on; "" for none
    std::vector<std::string> expected;  // texts that arrive, in this order
    ModemMode mode;
};

// GoogleTest finds this overload through the namespace of the type and uses it in failure
// messages; without it the bytes of the struct would be printed.
void PrintTo(const PowerOnCase& c, std::ostream* out)
{
    *out << c.name;
}

// ModemFixture already brings GoogleTest's Test base, so only the parameter interface is added
// here; TestWithParam would bring that base a second time.
class PowerOn : public ModemFixture, public ::testing::WithParamInterface<PowerOnCase> {};

TEST_P(PowerOn, ProbeChoosesTheProgram)
{
    const PowerOnCase& c = GetParam();
    // Both probe characters are sent. If the modem kept them until power-on, the case without a
    // probe could end up in one of the programs instead of data mode.
    peer.send("sD");  // while the modem is off, nobody hears it
    sim.powerOn();
    // The empty probe has its terminating zero first and skips this step, which also keeps back()
    // away from an empty vector.
    if (*c.probe) {
        ASSERT_TRUE(peer.probeUntil(c.probe, c.expected.back(), kTimeout)) << peer.received();
    }
    ASSERT_TRUE(sim.waitForMode(c.mode, kTimeout));

    // Each search starts where the previous text was found, so a match further back does not
    // count: the loader's "\r\n" has to come after the start of its banner.
    std::size_t at = 0;
    for (const std::string& text : c.expected) {
        at = peer.received().find(text, at);
        ASSERT_NE(at, std::string::npos) << text << " missing or out of order in " << peer.received();
    }
    if (c.expected.empty()) {
        EXPECT_TRUE(peer.staysQuiet(100ms)) << peer.received();
    }
}

// The last argument builds the test names from the `name` fields, so these must be unique within a
// table and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Probes, PowerOn,
    ::testing::Values(
        PowerOnCase{"ConfigurationAfterS", "s", {"CONFIGURE PROGRAM\r\n", "MGSM INIT\r\n"}, ModemMode::Configuration},
        PowerOnCase{"LoaderAfterD", "D", {"HKestrun Vexomet", "\r\n"}, ModemMode::Loader},
        PowerOnCase{"DataWithoutProbe", "", {}, ModemMode::Data}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModemFixture, SwitchesOnAfterTheGivenDelay)
{
    // The call only schedules the start, which is why the mode is still Off right after it. Probes
    // sent during the first 500 ms are lost on a modem that is off, so the probe has to be
    // repeated, and kTimeout has to be longer than the delay.
    sim.powerOnAfter(500ms);
    EXPECT_EQ(sim.mode(), ModemMode::Off);
    ASSERT_TRUE(peer.probeUntil("s", "CONFIGURE PROGRAM\r\n", kTimeout)) << peer.received();
}

TEST_F(ModemFixture, ListingNamesEachLabelFirstOnItsOwnLine)
{
    // The tool takes the first occurrence of a label anywhere in the text,
    // so no label may appear inside an earlier line.
    const std::string listing = sim.listing();
    // The listing is taken straight from the simulator, so the modem need not be on. The verdict
    // added here is a line without a colon, as a real reply would have it.
    const auto values = parseListing(listing + "OK\r\n");
    EXPECT_EQ(values.size(), 89u) << "the labels of every parameter page";
    for (const auto& [label, value] : values) {
        // The two characters before the first occurrence must be a line end. For the very first
        // label that is the line end of the "+SHOW:" marker, at offset 6.
        const std::size_t first = listing.find(label);
        EXPECT_EQ(listing.substr(first - 2, 2), "\r\n") << label << " first occurs inside another line";
    }
    EXPECT_EQ(values.at("ModelNet support"), "C7");
    EXPECT_EQ(values.at("Work Mode"), "TCP");
}

TEST_F(ModemFixture, WritesAreListedAndFactoryUndoesThem)
{
    enterConfiguration();
    // The listed text may differ from the written one: 7E1 is listed as 7-EVN-1 and SMSD as
    // SMS-DAEMON. The others come back as they were sent, the comma in the phone numbers included.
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
    // operator[] adds an empty string for a label that is not there, so a lost line fails as a
    // mismatch and the loop goes on to the next write.
    for (const auto& write : writes)
        EXPECT_EQ(listed[write.label], write.listed) << write.command;
    // value() gives the listed form too, not the text of the command.
    EXPECT_EQ(sim.value("SERMODE"), "7-EVN-1");

    ASSERT_NE(exchange("AT+FACTORY").find("OK\r\n"), std::string::npos);
    // The listing has to be asked for again, since `listed` still holds the values from before the
    // reset.
    listed = parseListing(exchange("AT+SHOW"));
    EXPECT_EQ(listed["Server's Ip"], "203.0.113.10");
    EXPECT_EQ(listed["Serial port commu mode"], "8-NON-1");
}

TEST_F(ModemFixture, RefusedCommandsAnswerErrorAndChangeNothing)
{
    enterConfiguration();
    // The whole listing is kept, so a refused command that changed some other listed parameter
    // would be noticed as well.
    const std::string before = sim.listing();
    // The commands fail for different reasons: an unknown parameter, a value outside the known
    // ones, an argument where none is taken, an unknown command. 8-NON-1 is the form a listing
    // shows, while a write takes the short form such as 7E1.
    for (const char* command : {"AT+NOSUCH=1", "AT+MODE=FOO", "AT+SERMODE=8-NON-1", "AT+NETMODE=3",
                                "AT+NETSUPPORT=FF", "AT+SHOW=1", "AT+BOGUS"})
        EXPECT_NE(exchange(command).find("ERROR\r\n"), std::string::npos) << command;
    EXPECT_EQ(sim.listing(), before);
}

TEST_F(ModemFixture, EchoesUntilNoEcho)
{
    enterConfiguration();
    EXPECT_EQ(exchange("AT"), "AT\r\n\r\nOK\r\n");
    // The command that turns the echo off is still echoed itself; the change shows from the next
    // command on.
    EXPECT_EQ(exchange("AT+NOECHO"), "AT+NOECHO\r\n\r\nOK\r\n");
    EXPECT_EQ(exchange("AT"), "\r\nOK\r\n");
    // A body has a line end before and after it, and the verdict brings its own in front, which
    // makes the blank line between them.
    EXPECT_EQ(exchange("AT+MODE?"), "\r\n+MODE: TCP\r\n\r\nOK\r\n");
}

// `check` gets the complete reply, so each case can compare it from the first byte to the last.
struct ShapeCase {
    const char* name;
    bool compact;
    const char* command;
    std::function<void(const std::string& reply)> check;
};

void PrintTo(const ShapeCase& c, std::ostream* out)
{
    *out << c.name;
}

class ReplyShape : public ModemFixture, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ReplyShape, FramesBodyAndVerdict)
{
    sim.setCompactReplies(GetParam().compact);
    // Echo must be off here, or the echoed command would stand in front of the reply and break the
    // exact comparisons.
    enterQuietConfiguration();
    GetParam().check(exchange(GetParam().command));
}

// A listing whose first lines are no listing: the backup starts at "+SHOW:".
void expectInformationBeforeListing(const std::string& reply)
{
    const std::size_t marker = reply.find("+SHOW:\r\n");
    ASSERT_NE(marker, std::string::npos) << reply;
    const std::string before = reply.substr(0, marker);
    EXPECT_TRUE(before.starts_with("\r\n")) << before;
    // One line end opens the reply and a second one ends the information line, hence at least two.
    EXPECT_GE(std::count(before.begin(), before.end(), '\n'), 2) << "a line end and at least one line: " << before;
    // The colon excludes every "label: value" line, and the other words exclude text that a search
    // for a label or a verdict could stop at.
    for (const char* label : {"Server", "Mode", "GPS", "OK", ":"})
        EXPECT_EQ(before.find(label), std::string::npos) << label << " in " << before;
    EXPECT_TRUE(reply.ends_with("\r\n\r\nOK\r\n")) << reply.substr(reply.size() - 20);
}

// The same four commands run in both styles. The realistic style puts a line end before the body
// and before the verdict, the compact one leaves both out: "\r\n+CSQ: 24,99\r\n\r\nOK\r\n" becomes
// "+CSQ: 24,99\r\nOK\r\n".
INSTANTIATE_TEST_SUITE_P(
    Replies, ReplyShape,
    ::testing::Values(
        ShapeCase{"RealisticVerdict", false, "AT", [](const std::string& r) { EXPECT_EQ(r, "\r\nOK\r\n"); }},
        ShapeCase{"RealisticBody", false, "AT+CSQ",
                  [](const std::string& r) { EXPECT_EQ(r, "\r\n+CSQ: 24,99\r\n\r\nOK\r\n"); }},
        ShapeCase{"RealisticError", false, "AT+BOGUS", [](const std::string& r) { EXPECT_EQ(r, "\r\nERROR\r\n"); }},
        ShapeCase{"RealisticListing", false, "AT+SHOW", expectInformationBeforeListing},
        ShapeCase{"CompactVerdict", true, "AT", [](const std::string& r) { EXPECT_EQ(r, "OK\r\n"); }},
        ShapeCase{"CompactBody", true, "AT+CSQ", [](const std::string& r) { EXPECT_EQ(r, "+CSQ: 24,99\r\nOK\r\n"); }},
        ShapeCase{"CompactError", true, "AT+BOGUS", [](const std::string& r) { EXPECT_EQ(r, "ERROR\r\n"); }},
        ShapeCase{"CompactListing", true, "AT+SHOW",
                  [](const std::string& r) {
                      EXPECT_TRUE(r.starts_with("+SHOW:\r\n")) << r.substr(0, 40);
                      EXPECT_TRUE(r.ends_with("\r\nOK\r\n"));
                      // The check before this one would also accept the realistic ending, so the
                      // blank line has to be ruled out separately.
                      EXPECT_FALSE(r.ends_with("\r\n\r\nOK\r\n"));
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// `sent` goes out byte for byte and is expected back unchanged as the raw line of the log, while
// `command` is what remains after stray bytes in front and the line end are taken off.
struct LineCase {
    const char* name;
    const char* sent;     // bytes after a moment of silence, in one write
    const char* command;  // as recorded
    ReceivedCommand::Verdict verdict;
};

void PrintTo(const LineCase& c, std::ostream* out)
{
    *out << c.name;
}

class CommandLine : public ModemFixture, public ::testing::WithParamInterface<LineCase> {};

// A command ends at its LF, with or without a CR before it; a CR left inside
// it is refused, so that no line end is ever stored in a value. The log keeps the
// whole line and the verdict.
TEST_P(CommandLine, IsJudgedByItsLineEnd)
{
    const LineCase& c = GetParam();
    enterQuietConfiguration();
    const std::optional<std::string> before = sim.value("PHONE1");
    // Entering the mode may leave entries in the log and text in the peer. Both are cleared so
    // that the single entry and the verdict found below belong to this line.
    sim.clearRecords();
    peer.clearReceived();
    peer.send(c.sent);
    ASSERT_TRUE(sim.waitUntil([&] { return !sim.commandLog().empty(); }, kTimeout));
    const ReceivedCommand expected{c.command, c.sent, c.verdict};
    EXPECT_EQ(sim.commandLog(), std::vector{expected});
    const bool ok = c.verdict == ReceivedCommand::Verdict::Ok;
    // The log entry may be there before the reply has crossed the line, so the verdict needs a
    // wait of its own.
    EXPECT_TRUE(peer.waitFor(ok ? "\r\nOK\r\n" : "\r\nERROR\r\n", kTimeout)) << peer.received();
    // The parameter is compared after the verdict: 555 when the line was taken, otherwise whatever
    // it held before, which may be no value at all.
    EXPECT_EQ(sim.value("PHONE1"), ok ? std::optional<std::string>("555") : before);
}

// One CR directly before the LF belongs to the line end. With "\r\r\n" the first CR therefore
// stays in the command, which is recorded as "AT+PHONE1=555\r" and refused.
INSTANTIATE_TEST_SUITE_P(
    LineEnds, CommandLine,
    ::testing::Values(
        LineCase{"CrLf", "AT+PHONE1=555\r\n", "AT+PHONE1=555", ReceivedCommand::Verdict::Ok},
        LineCase{"LfAlone", "AT+PHONE1=555\n", "AT+PHONE1=555", ReceivedCommand::Verdict::Ok},
        LineCase{"StrayBytesBefore", "ssAT+PHONE1=555\r\n", "AT+PHONE1=555", ReceivedCommand::Verdict::Ok},
        LineCase{"CrTwice", "AT+PHONE1=555\r\r\n", "AT+PHONE1=555\r", ReceivedCommand::Verdict::Error},
        LineCase{"CrInTheValue", "AT+PHONE1=55\r5\r\n", "AT+PHONE1=55\r5", ReceivedCommand::Verdict::Error}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModemFixture, QueriesAnswerBeforeTheirVerdict)
{
    enterConfiguration();
    for (const char* query : {"ATI", "AT+VER", "AT+CSQ", "AT+CPIN?", "AT+CGATT?", "AT+ACTI?", "AT+IPR?"}) {
        const std::string reply = exchange(query);
        EXPECT_GT(reply.size(), std::string(query).size() + 6) << query << ": " << reply;
        EXPECT_TRUE(reply.ends_with("\r\nOK\r\n")) << query << ": " << reply;
    }
    // The line end is part of the text looked for, so a longer number that starts with the same
    // digits would not match.
    EXPECT_NE(exchange("AT+IPR?").find("+IPR: 115200\r\n"), std::string::npos);
}

// `weekdayMatches` is looked at only for accepted cases, since a refused command leaves no setting
// to compare.
struct ClockCase {
    const char* name;
    const char* argument;
    bool accepted;
    bool weekdayMatches;
};

void PrintTo(const ClockCase& c, std::ostream* out)
{
    *out << c.name;
}

class ClockCommand : public ModemFixture, public ::testing::WithParamInterface<ClockCase> {};

// Only the tool's own form sets the clock; a day of the week that is not the
// date's is taken and reported.
TEST_P(ClockCommand, TakesOnlyTheToolsForm)
{
    const ClockCase& c = GetParam();
    enterQuietConfiguration();
    // The argument is appended as it stands, quotes and trailing blanks included, because these
    // are what the cases vary.
    const std::string reply = exchange(std::string("AT+EXCCLK=") + c.argument);
    EXPECT_EQ(reply, c.accepted ? "\r\nOK\r\n" : "\r\nERROR\r\n");
    const auto settings = sim.clockSettings();
    if (!c.accepted) {
        EXPECT_TRUE(settings.empty());
        return;
    }
    // This has to be fatal, as the next lines read the first element.
    ASSERT_EQ(settings.size(), 1u);
    EXPECT_EQ(settings[0].argument, c.argument);
    EXPECT_EQ(settings[0].weekdayMatches, c.weekdayMatches);
    // The seconds are left out: the clock may have moved on from 08:05:09, and it has 51 seconds
    // before the minute changes.
    EXPECT_NE(exchange("AT+EXCCLK?").find("+EXCCLK: \"2015/06/01,08:05:"), std::string::npos);
}

// 2015/06/01 was a Monday, day 1, so day 3 is taken but reported as not matching, while day 7 is
// refused outright. Well-formed digits are not enough either: month 13, February 30 and hour 24
// are refused.
INSTANTIATE_TEST_SUITE_P(
    Forms, ClockCommand,
    ::testing::Values(ClockCase{"Exact", "\"2015/06/01,08:05:09\",1", true, true},
                      ClockCase{"WrongWeekdayTaken", "\"2015/06/01,08:05:09\",3", true, false},
                      ClockCase{"SingleDigitMonthDay", "\"2015/6/1,08:05:09\",1", false, false},
                      ClockCase{"SingleDigitTime", "\"2015/06/01,8:5:9\",1", false, false},
                      ClockCase{"TwoDigitYear", "\"15/06/01,08:05:09\",1", false, false},
                      ClockCase{"NoQuotes", "2015/06/01,08:05:09,1", false, false},
                      ClockCase{"Dashes", "\"2015-06-01,08:05:09\",1", false, false},
                      ClockCase{"SpaceForComma", "\"2015/06/01 08:05:09\",1", false, false},
                      ClockCase{"NoWeekday", "\"2015/06/01,08:05:09\"", false, false},
                      ClockCase{"WeekdaySeven", "\"2015/06/01,08:05:09\",7", false, false},
                      ClockCase{"WeekdayTwoDigits", "\"2015/06/01,08:05:09\",01", false, false},
                      ClockCase{"TrailingSpace", "\"2015/06/01,08:05:09\",1 ", false, false},
                      ClockCase{"FailedConversion", "\"0/00/00,-1:-1:-1\",-1", false, false},
                      ClockCase{"MonthThirteen", "\"2015/13/01,08:05:09\",1", false, false},
                      ClockCase{"FebruaryThirtieth", "\"2015/02/30,08:05:09\",1", false, false},
                      ClockCase{"Hour24", "\"2015/06/01,24:00:00\",1", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The writes are separate because the pauses between them matter: "--" and "-" with a pause are
// not the same input as "---".
struct EscapeCase {
    const char* name;
    std::vector<std::string> writes;  // after a moment of silence, each after the guard time
    bool escape;
};

void PrintTo(const EscapeCase& c, std::ostream* out)
{
    *out << c.name;
}

class Escape : public ModemFixture, public ::testing::WithParamInterface<EscapeCase> {};

// "---" alone between two silences leads to commands; every other dash is
// data, echoed as data.
TEST_P(Escape, IsThreeDashesAloneBetweenSilences)
{
    const EscapeCase& c = GetParam();
    const auto guard = fastTimings().escapeGuard;
    enterData();
    std::string sent;
    for (const std::string& write : c.writes) {
        // Used as a timed read, so its result does not matter; echo may well arrive here. Twice
        // the guard time gives the silence before the write and also ends the write before it.
        peer.staysQuiet(2 * guard);
        peer.send(write);
        sent += write;
    }
    peer.staysQuiet(3 * guard);  // the last guard time and the echo of held dashes
    if (c.escape) {
        // received() is compared as a whole, which shows that the three dashes were not echoed. It
        // also relies on enterData() leaving nothing behind in it.
        EXPECT_EQ(peer.received(), "\r\nOK\r\n");
        EXPECT_EQ(sim.mode(), ModemMode::Command);
        EXPECT_EQ(sim.receivedCommands(), std::vector<std::string>{"---"});
    } else {
        // Dashes that were held back while the modem waited must come out again in their place, so
        // the echo equals all writes joined together.
        EXPECT_EQ(peer.received(), sent);
        EXPECT_EQ(sim.mode(), ModemMode::Data);
        EXPECT_TRUE(sim.receivedCommands().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Dashes, Escape,
    ::testing::Values(EscapeCase{"Alone", {"---"}, true},
                      EscapeCase{"InsideData", {"a---b"}, false},
                      EscapeCase{"RightAfterData", {"a---"}, false},
                      EscapeCase{"FollowedByData", {"---b"}, false},
                      EscapeCase{"FourDashes", {"----"}, false},
                      EscapeCase{"WithLineEnd", {"---\r\n"}, false},
                      EscapeCase{"PauseInside", {"--", "-"}, false},
                      EscapeCase{"TwoAloneThenOne", {"-", "--"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModemFixture, CommandModeFromDataAndBack)
{
    enterData();
    // The silence before the dashes is half of the condition; without it they would count as part
    // of the data before them.
    peer.staysQuiet(2 * fastTimings().escapeGuard);
    peer.send("---");
    ASSERT_TRUE(peer.waitFor("\r\nOK\r\n", kTimeout)) << peer.received();
    EXPECT_NE(exchange("AT+SHOW").find("+SHOW:"), std::string::npos);

    EXPECT_EQ(exchange("AT+QUIT"), "AT+QUIT\r\n\r\nOK\r\n");
    EXPECT_EQ(sim.mode(), ModemMode::Data);
    peer.clearReceived();
    // The same bytes that are a command in the other modes are now only echoed, and they do not
    // appear in the list of commands below.
    peer.send("AT\r\n");
    ASSERT_TRUE(peer.waitFor("AT\r\n", kTimeout));
    EXPECT_TRUE(peer.staysQuiet(100ms)) << "data mode answered a command: " << peer.received();
    // The parentheses around the vector keep the commas inside the braces from splitting the
    // macro's arguments.
    EXPECT_EQ(sim.receivedCommands(), (std::vector<std::string>{"---", "AT+SHOW", "AT+QUIT"}));
}

TEST_F(ModemFixture, DashesAmongCommandsGetNoReply)
{
    enterQuietConfiguration();
    peer.clearReceived();
    peer.staysQuiet(2 * fastTimings().escapeGuard);
    peer.send("---");
    // The modem would decide only after a guard time of silence, so the test listens for several
    // of them before it accepts that no answer comes.
    EXPECT_TRUE(peer.staysQuiet(4 * fastTimings().escapeGuard)) << peer.received();
    EXPECT_EQ(sim.mode(), ModemMode::Configuration);
    // The dashes are still recorded, with a verdict of their own, although nothing was sent back
    // for them.
    EXPECT_EQ(sim.commandLog().back(), (ReceivedCommand{"---", "---", ReceivedCommand::Verdict::Unanswered}));
    EXPECT_EQ(exchange("AT"), "\r\nOK\r\n") << "the dashes are only stray bytes before the next command";
}

TEST_F(ModemFixture, ResetPowerCyclesBackToTheBanner)
{
    enterConfiguration();
    ASSERT_NE(exchange("AT+RESET").find("OK\r\n"), std::string::npos);
    // Text from before the restart, the first banner possibly included, is dropped so that only
    // what the restarted modem sends can count.
    peer.clearReceived();
    catchBanner();
    EXPECT_EQ(exchange("AT"), "AT\r\n\r\nOK\r\n");  // echo is back on after the restart
}

TEST_F(ModemFixture, PortSurvivesCloseAndReopenAndHangsUpWhenUnplugged)
{
    enterConfiguration();
    // Closing gives up the exclusive hold on the port; while it lasted, the second peer could not
    // open the same path.
    peer.close();
    SerialPeer again(sim.portPath());
    ASSERT_TRUE(again.isOpen());
    // The modem stays in its configuration mode over the reopening, so a command is answered
    // without a new probe.
    again.send("AT\r\n");
    EXPECT_TRUE(again.waitFor("OK\r\n", kTimeout)) << again.received();

    sim.unplug();
    EXPECT_TRUE(again.waitForHangUp(kTimeout));
}

TEST_F(ModemFixture, FailedCommandAnswersErrorTheGivenNumberOfTimes)
{
    enterConfiguration();
    // The command is matched without regard to case, and the count runs down with each use: two
    // errors, then the third call is answered normally.
    sim.failCommand("at+ver", 2);
    EXPECT_NE(exchange("AT+VER").find("ERROR\r\n"), std::string::npos);
    EXPECT_NE(exchange("AT+VER").find("ERROR\r\n"), std::string::npos);
    EXPECT_NE(exchange("AT+VER").find("+VER:"), std::string::npos);

    // The name alone is enough to match a write with an argument.
    sim.failCommand("AT+IPAD", 1);  // a refused write stores nothing
    EXPECT_NE(exchange("AT+IPAD=1.2.3.4").find("ERROR\r\n"), std::string::npos);
    EXPECT_EQ(sim.value("IPAD"), "203.0.113.10");
}

// `plan` sets up the fault on the simulator; `check` gets the reply and the time the whole
// exchange took.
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
    // Echo is turned off before the fault is planned, so this command is not hit by it and the
    // checks see the reply alone.
    ASSERT_NE(exchange("AT+NOECHO").find("OK"), std::string::npos);
    GetParam().plan(sim);
    const auto start = std::chrono::steady_clock::now();
    // The limit must be longer than the longest planned delay, 300 ms, or a late reply would look
    // like a dropped one.
    const std::string reply = exchange(GetParam().command, 1s);
    // A started millisecond counts as a full one: 299.4 ms becomes 300.
    GetParam().check(reply, std::chrono::ceil<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start));
    // Splitting, NUL bytes and the shortened listing are switches that stay on, so they are
    // cleared before the normal reply is checked.
    sim.clearFaults();
    EXPECT_EQ(exchange("AT"), "\r\nOK\r\n") << "the next command is answered normally";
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
                           // These are 22 bytes. In pieces of 4 that makes five full ones and a
                           // last one of 2.
                           EXPECT_EQ(reply, "\r\n+CPIN: READY\r\n\r\nOK\r\n");
                           EXPECT_GE(took, 5 * 20ms);  // six pieces, five gaps
                       }},
        ReplyFaultCase{"NulBytes", [](ModemSimulator& s) { s.insertNulInReplies(true); }, "AT+CSQ",
                       [](const std::string& reply, auto) {
                           // The length is given because a string built from the literal alone
                           // would end at its first NUL and be empty. The NULs stand before the
                           // body and before the verdict: 16 bytes, then 7.
                           EXPECT_EQ(reply, std::string("\0\r\n+CSQ: 24,99\r\n\0\r\nOK\r\n", 23));
                       }},
        ReplyFaultCase{"NoGps", [](ModemSimulator& s) { s.omitGpsFromListing(true); }, "AT+SHOW",
                       [](const std::string& reply, auto) {
                           EXPECT_NE(reply.find("Dns Server4's Ip"), std::string::npos);
                           EXPECT_EQ(reply.find("GPS"), std::string::npos);
                       }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModemFixture, CutReplyStopsPartWayWithoutItsVerdict)
{
    enterQuietConfiguration();
    // The complete reply is taken first, as the measure for the cut one and for the one after it.
    const std::string whole = exchange("AT+SHOW");
    sim.cutReply("AT+SHOW", 300);
    peer.clearReceived();
    peer.send("AT+SHOW\r\n");
    // The wait ends at 300 bytes or more; the silence and the exact comparison after it show that
    // not one more came.
    ASSERT_TRUE(peer.waitUntil([](const std::string& text) { return text.size() >= 300; }, kTimeout));
    EXPECT_TRUE(peer.staysQuiet(100ms));
    EXPECT_EQ(peer.received(), whole.substr(0, 300));
    // A reply that began but never reached its verdict counts as unanswered.
    EXPECT_EQ(sim.commandLog().back().verdict, ReceivedCommand::Verdict::Unanswered);
    EXPECT_EQ(exchange("AT+SHOW"), whole) << "the next one comes whole";
}

// The fixture is not used because the interval has to be in the timings when the simulator is
// built. With no probe sent, the modem goes to data mode by itself, and the two numbered lines
// must follow each other directly.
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
    // The wait also ends when too much has arrived, so the exact size is checked as well.
    EXPECT_EQ(peer.received().size(), 5000u);
    EXPECT_EQ(peer.received().find_first_of("\r\n"), std::string::npos);
}

}  // namespace
