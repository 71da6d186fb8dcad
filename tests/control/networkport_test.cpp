// A port on a real port server (ser2net) in front of a simulated modem, as the modem control opens
// it: the line settings the modem sees, what the console says once on opening, the openings the
// control refuses, and the names it accepts as port URLs.
#include "control/controlfixture.h"
#include "control/modemcontrol.h"
#include "control/networknoticetext.h"
#include "resources/loadtext.h"
#include "serial/networkportaddress.h"
#include "sim/modem_simulator.h"
#include "support/framinganswerer.h"
#include "support/portserver.h"
#include "support/qtprinters.h"

#include <QTest>
#include <gtest/gtest.h>

namespace quillon::test {
namespace {

class NetworkPortTest : public testing::Test {
protected:
    void SetUp() override
    {
        SetThreadLanguage(Language::English);
        control.SetConsole(&console);
        host.control = &control;
        control.SetHost(&host);
    }

    int Lines(NetworkNotice notice, const QString& server) const
    {
        return console.Count(NetworkNoticeText(notice, server).toUtf8());
    }

    RecordingConsole console;
    RecordingHost host;
    DeviceSettings store;
    ModemControl control{store, kFastControlTimes, Language::English};
};

class LineSettingsTest : public NetworkPortTest, public testing::WithParamInterface<int> {};

TEST_P(LineSettingsTest, TheModemSeesTheLineQuillonAskedFor)
{
    sim::ModemSimulator modem;
    PortServer server({{modem.portPath()}});
    ASSERT_TRUE(server.Problem().isEmpty()) << server.Problem().toStdString();

    control.SetConnectTime(2500ms);  // RTS goes unanswered for 1 s of it
    ASSERT_TRUE(control.OpenPort(server.Url(0), GetParam())) << control.OpenFailureText(server.Url(0)).toStdString();
    // Raw mode is the server's to set on its device; the rest is Quillon's.
    const auto asked = [&] {
        const std::optional<sim::LineSettings> line = modem.lineSettings();
        return line && line->baud == GetParam() && line->dataBits == 8 && line->parity == 'N' && line->stopBits == 1
               && !line->hardwareFlowControl && !line->softwareFlowControl;
    };
    EXPECT_TRUE(modem.waitUntil(asked, 5s)) << (modem.lineSettings() ? modem.lineSettings()->text() : "none");

    // A pseudo-terminal has no control lines: said once, and the line goes on.
    const QString name = QStringLiteral("127.0.0.1:%1").arg(server.Port(0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Lines(NetworkNotice::NoModemControl, name) == 1; }, 5000));
    EXPECT_EQ(Lines(NetworkNotice::NotEncrypted, name), 1);
    EXPECT_EQ(Lines(NetworkNotice::NoLineSettings, name), 0);
    EXPECT_TRUE(control.PortIsOpen());
}

INSTANTIATE_TEST_SUITE_P(NetworkPort, LineSettingsTest, testing::Values(9600, 921600));

// The framing goes to the server's device, where the simulated modem sees it. ser2net confirms
// parity and 7 data bits as asked although the pseudo-terminal behind it cannot hold them (it
// keeps 8 data bits, no parity): the modem sees what the pseudo-terminal holds, and nothing is
// refused. A raw port's framing stays the server's.
TEST_F(NetworkPortTest, TheFramingReachesTheModemBehindTheServer)
{
    sim::ModemSimulator modem;
    sim::ModemSimulator raw;
    PortServer server({{modem.portPath()}, {raw.portPath(), Served::Raw}});
    ASSERT_TRUE(server.Problem().isEmpty()) << server.Problem().toStdString();
    control.SetConnectTime(2500ms);
    const QString name = QStringLiteral("127.0.0.1:%1").arg(server.Port(0));
    const struct {
        const char* framing;
        FlowControl flow;
        const char* seen;  // by the modem: framing and flow control
    } cases[] = {
        {"8N2", FlowControl::RtsCts, "8N2 rtscts"},
        {"8N1", FlowControl::XonXoff, "8N1 xonxoff"},
        {"7S2", FlowControl::None, "8N2"},
        {"8N1", FlowControl::None, "8N1"},
    };
    for (const auto& c : cases) {
        const LineFraming framing = *LineFraming::Parse(QString::fromLatin1(c.framing), c.flow);
        SCOPED_TRACE(framing.Text().toStdString());
        console.lines.clear();
        ASSERT_TRUE(control.OpenPort(server.Url(0), 115200, framing)) << control.OpenFailureText(server.Url(0)).toStdString();
        const auto seen = [&] {
            const std::optional<sim::LineSettings> line = modem.lineSettings();
            if (!line)
                return std::string("nothing");
            // Raw mode is the server's to set on its device.
            return std::to_string(line->dataBits) + line->parity + std::to_string(line->stopBits)
                   + (line->hardwareFlowControl ? " rtscts" : "") + (line->softwareFlowControl ? " xonxoff" : "");
        };
        EXPECT_TRUE(modem.waitUntil([&] { return seen() == c.seen; }, 5s)) << seen();
        EXPECT_EQ(Lines(NetworkNotice::NoLineSettings, name), 0);
        control.ClosePort();
    }

    ASSERT_TRUE(control.OpenPort(server.Url(1), 115200, *LineFraming::Parse(QStringLiteral("7E1"))));
    const QString rawName = QStringLiteral("127.0.0.1:%1").arg(server.Port(1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Lines(NetworkNotice::RawLine, rawName) == 1; }, 5000));
}

// A server that answers with its own framing refuses a framing other than 8N1 without flow control,
// naming what it did not take; the default goes on with the server's settings and says so once, as
// on a server that does not answer at all. Such a silent server cannot confirm any other framing.
TEST_F(NetworkPortTest, AServerThatHoldsAnotherFramingRefusesTheOpening)
{
    const LineFraming eightNone;
    const struct {
        const char* name;
        LineFraming held;
        bool silent;
        const char* asked;
        FlowControl flow;
        const char* refusal;  // after the server's name; empty: opens with the notice, or without it
        bool notice;
    } cases[] = {
        {"parity", eightNone, false, "8E1", FlowControl::None, "did not take 8E1 (Parity): it holds 8N1.", false},
        {"every part", eightNone, false, "7O2", FlowControl::RtsCts,
         "did not take 7O2 RTS/CTS (Data bits, Parity, Stop bits, Flow control): it holds 8N1.", false},
        {"the default, taken", eightNone, false, "8N1", FlowControl::None, "", false},
        {"the default, not taken", {7, Parity::Even, 1, FlowControl::None}, false, "8N1", FlowControl::None, "", true},
        {"silent, the default", eightNone, true, "8N1", FlowControl::None, "", true},
        {"silent, mark parity", eightNone, true, "8M1", FlowControl::None,
         "did not confirm 8M1: the port server left the line settings unanswered.", false},
    };
    control.SetConnectTime(1000ms);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FramingAnswerer server(c.held, c.silent);
        ASSERT_TRUE(server.Problem().isEmpty()) << server.Problem().toStdString();
        console.lines.clear();
        const bool opened = control.OpenPort(server.Url(), 115200, *LineFraming::Parse(QString::fromLatin1(c.asked), c.flow));
        const QString text = control.OpenFailureText(server.Url());
        if (*c.refusal) {
            EXPECT_FALSE(opened);
            EXPECT_FALSE(control.PortIsOpen());
            EXPECT_TRUE(text.startsWith(server.HostPort() + ' ' + QString::fromLatin1(c.refusal))) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("then open the port again."))) << text.toStdString();
            continue;
        }
        EXPECT_TRUE(opened) << text.toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return Lines(NetworkNotice::NotEncrypted, server.HostPort()) == 1; }, 5000));
        EXPECT_EQ(Lines(NetworkNotice::NoLineSettings, server.HostPort()), c.notice ? 1 : 0);
        control.ClosePort();
    }
}

TEST_F(NetworkPortTest, ARawPortSaysItsLineIsTheServersAndATlsOneIsNotCalledPlain)
{
    sim::ModemSimulator raw;
    sim::ModemSimulator secure;
    PortServer server({{raw.portPath(), Served::Raw}, {secure.portPath(), Served::RawTls}});
    ASSERT_TRUE(server.Problem().isEmpty()) << server.Problem().toStdString();

    ASSERT_TRUE(control.OpenPort(server.Url(0), 115200));
    const QString rawName = QStringLiteral("127.0.0.1:%1").arg(server.Port(0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Lines(NetworkNotice::NotEncrypted, rawName) == 1; }, 5000));
    EXPECT_EQ(Lines(NetworkNotice::RawLine, rawName), 1);
    // Bytes go both ways.
    control.SendToPort("s");
    EXPECT_TRUE(raw.waitUntil([&] { return raw.receivedBytes() == "s"; }, 5s));
    control.ClosePort();

    ASSERT_TRUE(control.OpenPort(server.Url(1, QStringLiteral("localhost")), 115200));
    const QString secureName = QStringLiteral("localhost:%1").arg(server.Port(1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Lines(NetworkNotice::RawLine, secureName) == 1; }, 5000));
    EXPECT_EQ(Lines(NetworkNotice::NotEncrypted, secureName), 0);
}

// The server says why it closes at once (here: another client holds the port).
TEST_F(NetworkPortTest, APortTheServerReportsBusyIsRefusedWithItsWords)
{
    sim::ModemSimulator modem;
    PortServer server({{modem.portPath(), Served::Rfc2217, false}});
    ASSERT_TRUE(server.Problem().isEmpty()) << server.Problem().toStdString();
    DeviceSettings otherStore;
    ModemControl first{otherStore, kFastControlTimes, Language::English};
    ASSERT_TRUE(first.OpenPort(server.Url(0), 115200));

    EXPECT_FALSE(control.OpenPort(server.Url(0), 115200));
    const QString text = control.OpenFailureText(server.Url(0));
    EXPECT_TRUE(text.startsWith(QStringLiteral("127.0.0.1:%1 closed the connection at once").arg(server.Port(0))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("in use"))) << text.toStdString();
}

TEST_F(NetworkPortTest, AConnectionThatDoesNotAnswerInTimeIsGivenUp)
{
    // A TLS client meets a raw port: its greeting goes to a modem that is off and never answers.
    sim::ModemSimulator modem;
    PortServer server({{modem.portPath(), Served::Raw}});
    ASSERT_TRUE(server.Problem().isEmpty()) << server.Problem().toStdString();
    control.SetConnectTime(500ms);

    const QString url = QStringLiteral("socket+tls://localhost:%1?ca=%2").arg(server.Port(0)).arg(server.CaFile());
    EXPECT_FALSE(control.OpenPort(url, 115200));
    EXPECT_EQ(control.OpenFailureText(url),
              QStringLiteral("localhost:%1 did not answer within 0.5 s. Check the address, the network and any firewall.")
                  .arg(server.Port(0)));
}

TEST(NetworkPortAddress, OnlyThePortUrlFormsParse)
{
    using Protocol = NetworkPortAddress::Protocol;
    const struct {
        const char* url;
        Protocol protocol;
        bool tls;
        const char* host;
        int port;
        const char* ca;
    } parsed[] = {
        {"rfc2217://modems.example:4001", Protocol::Rfc2217, false, "modems.example", 4001, ""},
        {"socket://10.0.0.7:7000", Protocol::Socket, false, "10.0.0.7", 7000, ""},
        {"rfc2217+tls://rack-3:4001?ca=/etc/ca.pem", Protocol::Rfc2217, true, "rack-3", 4001, "/etc/ca.pem"},
        {"socket+tls://[::1]:4001", Protocol::Socket, true, "::1", 4001, ""},
        {"rfc2217+tls://h:1?ca=/a%2Cb(c).pem", Protocol::Rfc2217, true, "h", 1, "/a,b(c).pem"},
    };
    for (const auto& c : parsed) {
        const auto address = NetworkPortAddress::Parse(QString::fromLatin1(c.url));
        ASSERT_TRUE(address.has_value()) << c.url;
        EXPECT_EQ(address->protocol, c.protocol) << c.url;
        EXPECT_EQ(address->tls, c.tls) << c.url;
        EXPECT_EQ(address->host, QString::fromLatin1(c.host)) << c.url;
        EXPECT_EQ(address->port, c.port) << c.url;
        EXPECT_EQ(address->caFile, QString::fromLatin1(c.ca)) << c.url;
    }
    const char* const refused[] = {
        "rfc2217://host",                 // no port
        "rfc2217://host:0",
        "rfc2217://host:70000",
        "telnet://host:23",
        "rfc2217://host,tcp,evil:4001",   // the connection's own syntax
        "rfc2217://ho(st:4001",
        "rfc2217://user@host:4001",
        "rfc2217://host:4001/path",
        "rfc2217://host:4001?ca=/x",      // ca= only with TLS
        "rfc2217+tls://host:4001?key=/x",
        "rfc2217+tls://host:4001?ca=",
        "rfc2217://ipv4:4001",            // words of the connection's address syntax
        "socket://IPv6n4:4001",
    };
    for (const char* url : refused) {
        EXPECT_TRUE(NetworkPortAddress::IsNetworkPortName(QString::fromLatin1(url))) << url;
        EXPECT_FALSE(NetworkPortAddress::Parse(QString::fromLatin1(url))) << url;
    }
    EXPECT_FALSE(NetworkPortAddress::IsNetworkPortName(QStringLiteral("/dev/ttyUSB0")));
    EXPECT_EQ(NetworkPortAddress::Parse(QStringLiteral("socket://[::1]:4001"))->HostPort(), QStringLiteral("[::1]:4001"));
}

}  // namespace
}  // namespace quillon::test
