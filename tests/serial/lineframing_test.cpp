// Line framing: the command line's words for it, the termios flags it becomes, and what the
// simulated modem sees of each choice on a real pseudo-terminal. Linux's pseudo-terminal keeps 8
// data bits and clears the parity enable bit whatever is asked (it keeps stop bits, the parity
// kind flags and flow control), so a framing with 7 data bits or parity is refused there.
#include "serial/cserialport.h"
#include "serial/termiosframing.h"
#include "sim/modem_simulator.h"
#include "support/ptypair.h"

#include <QObject>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

using namespace std::chrono_literals;
using namespace quillon;

namespace {

LineFraming Framing(const char* text, FlowControl flow = FlowControl::None)
{
    const std::optional<LineFraming> framing = LineFraming::Parse(QString::fromLatin1(text), flow);
    EXPECT_TRUE(framing.has_value()) << text;
    return framing.value_or(LineFraming{});
}

TEST(LineFraming, TheCommandLineWordsAndTheirTexts)
{
    const struct {
        const char* typed;
        FlowControl flow;
        const char* text;
        int bitsPerCharacter;
    } valid[] = {
        {"8N1", FlowControl::None, "8N1", 10},         {"8e1", FlowControl::None, "8E1", 11},
        {"7O1", FlowControl::RtsCts, "7O1 RTS/CTS", 10}, {"8M1", FlowControl::None, "8M1", 11},
        {"8S2", FlowControl::XonXoff, "8S2 XON/XOFF", 12}, {"7N2", FlowControl::None, "7N2", 10},
    };
    for (const auto& c : valid) {
        SCOPED_TRACE(c.typed);
        const LineFraming framing = Framing(c.typed, c.flow);
        EXPECT_EQ(framing.Text(), c.text);
        EXPECT_EQ(framing.BitsPerCharacter(), c.bitsPerCharacter);
    }
    EXPECT_TRUE(Framing("8N1").IsDefault());
    EXPECT_FALSE(Framing("8N1", FlowControl::RtsCts).IsDefault());
    for (const char* typed : {"", "8N", "8N12", "9N1", "6N1", "8X1", "8N0", "8N3", "N81", "８N1"})
        EXPECT_FALSE(LineFraming::Parse(QString::fromUtf8(typed))) << typed;

    EXPECT_EQ(ParseFlowWord("RTSCTS"), FlowControl::RtsCts);
    EXPECT_EQ(ParseFlowWord("xonxoff"), FlowControl::XonXoff);
    EXPECT_EQ(ParseFlowWord("none"), FlowControl::None);
    for (const char* typed : {"", "rts", "hardware", "rts/cts"})
        EXPECT_FALSE(ParseFlowWord(QString::fromLatin1(typed))) << typed;
}

// Every choice of the port row survives the trip into termios and back; mark and space are the
// constant parity of CMSPAR, and nothing else of the line changes.
TEST(LineFraming, EveryChoiceBecomesItsTermiosFlagsAndReadsBack)
{
    for (int data : {7, 8})
        for (Parity parity : {Parity::None, Parity::Even, Parity::Odd, Parity::Mark, Parity::Space})
            for (int stop : {1, 2})
                for (FlowControl flow : {FlowControl::None, FlowControl::RtsCts, FlowControl::XonXoff}) {
                    const LineFraming framing{data, parity, stop, flow};
                    SCOPED_TRACE(framing.Text().toStdString());
                    termios line{};
                    line.c_cflag = CREAD | CLOCAL | B115200 | CS5 | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS;
                    line.c_iflag = IXON | IXOFF | IXANY | IGNPAR;
                    SetFraming(line, framing);
                    EXPECT_EQ(FramingOf(line), framing);
                    EXPECT_EQ(line.c_cflag & (CREAD | CLOCAL | CBAUD), tcflag_t(CREAD | CLOCAL | B115200));
                    EXPECT_EQ(line.c_iflag & (IXANY | IGNPAR), tcflag_t(IGNPAR));
                }
    const struct {
        Parity parity;
        tcflag_t flags;
    } parityFlags[] = {{Parity::None, 0},
                       {Parity::Even, PARENB},
                       {Parity::Odd, PARENB | PARODD},
                       {Parity::Mark, PARENB | PARODD | CMSPAR},
                       {Parity::Space, PARENB | CMSPAR}};
    for (const auto& c : parityFlags) {
        termios line{};
        SetFraming(line, {8, c.parity, 1, FlowControl::None});
        EXPECT_EQ(line.c_cflag & (PARENB | PARODD | CMSPAR), c.flags) << ParityLetter(c.parity);
    }
}

// What a device hands back differs in just the parts it did not take.
TEST(LineFraming, TheDifferencesNameThePartsNotTaken)
{
    termios ptyKept{};
    SetFraming(ptyKept, Framing("7M2", FlowControl::RtsCts));
    // As a pseudo-terminal stores it: 8 data bits, parity off, the rest kept.
    ptyKept.c_cflag = (ptyKept.c_cflag & ~(CSIZE | PARENB)) | CS8;
    const LineFraming held = FramingOf(ptyKept);
    EXPECT_EQ(held.Text(), "8N2 RTS/CTS");
    EXPECT_EQ(FramingDifferences(Framing("7M2", FlowControl::RtsCts), held),
              (QList<FramingPart>{FramingPart::DataBits, FramingPart::Parity}));
    EXPECT_EQ(FramingDifferences(Framing("8N1", FlowControl::XonXoff), Framing("8N2")),
              (QList<FramingPart>{FramingPart::StopBits, FramingPart::Flow}));
    EXPECT_TRUE(FramingDifferences(held, held).isEmpty());
}

// What a fresh pseudo-terminal of this kernel keeps of `asked`, set on it directly.
LineFraming HeldByPseudoTerminal(const LineFraming& asked)
{
    test::PtyPair pty;
    const int fd = ::open(pty.slavePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    EXPECT_GE(fd, 0);
    termios line{};
    ::tcgetattr(fd, &line);
    ::cfmakeraw(&line);
    SetFraming(line, asked);
    // A pseudo-terminal that takes none of the change may say EINVAL: what it holds counts.
    ::tcsetattr(fd, TCSANOW, &line);
    ::tcgetattr(fd, &line);
    ::close(fd);
    return FramingOf(line);
}

// "115200 8E1 raw rtscts": the modem's report of a line that holds `framing`.
std::string SeenByTheModem(const LineFraming& framing)
{
    std::string text = "115200 " + std::to_string(framing.dataBits) + ParityLetter(framing.parity)
                       + std::to_string(framing.stopBits) + " raw";
    if (framing.flow != FlowControl::None)
        text += std::string(" ") + FlowWord(framing.flow);
    return text;
}

// Each choice against the simulated modem: what it sees on the line when the pseudo-terminal holds
// the choice, or the refusal with what it holds instead. (Linux keeps 8 data bits without parity on
// a pseudo-terminal, so here 7 data bits and every parity are refused.) The port stays closed on a
// refusal and opens with 8N1 after it.
TEST(LineFraming, TheSimulatedModemSeesEachChoiceOrTheOpeningIsRefused)
{
    const struct {
        const char* framing;
        FlowControl flow;
    } cases[] = {
        {"8N1", FlowControl::None},   {"8N2", FlowControl::None}, {"8N1", FlowControl::RtsCts},
        {"8N1", FlowControl::XonXoff}, {"8N2", FlowControl::RtsCts}, {"7N1", FlowControl::None},
        {"8E1", FlowControl::None},   {"8O1", FlowControl::None}, {"8M1", FlowControl::None},
        {"8S2", FlowControl::None},   {"7E1", FlowControl::None}, {"7O2", FlowControl::XonXoff},
    };
    sim::ModemSimulator modem;
    const QString path = QString::fromStdString(modem.portPath());
    QObject owner;
    int opened = 0;
    for (const auto& c : cases) {
        const LineFraming asked = Framing(c.framing, c.flow);
        SCOPED_TRACE(asked.Text().toStdString());
        const LineFraming held = HeldByPseudoTerminal(asked);
        CSerialPort port;
        EXPECT_EQ(port.InitPort(&owner, path, 115200, asked), held == asked);
        if (held == asked) {
            ++opened;
            const std::string seen = SeenByTheModem(asked);
            EXPECT_TRUE(modem.waitUntil([&] { return modem.lineSettings() && modem.lineSettings()->text() == seen; }, 5s))
                << (modem.lineSettings() ? modem.lineSettings()->text() : "nothing");
            EXPECT_EQ(port.LastOpenError(), PortOpenFailure{});
            continue;
        }
        EXPECT_FALSE(port.IsOpen());
        EXPECT_EQ(port.LastOpenError().reason, PortOpenError::FramingRefused);
        EXPECT_EQ(port.LastOpenError().held, held);
        // Nothing of the refused opening holds the line: the default opens at once.
        EXPECT_TRUE(port.InitPort(&owner, path, 115200));
    }
    // Stop bits and flow control, at least, reach the modem on any kernel.
    EXPECT_GE(opened, 5);
}

}  // namespace
