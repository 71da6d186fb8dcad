// quillon-cli against simulated modems behind a real port server (ser2net): the listing, a restore
// and an upload through RFC 2217, TLS with the right and the wrong authority, and a server that
// goes away in the middle of the listing.
#include "cli/clirun.h"
#include "resources/loadtext.h"
#include "support/portserver.h"
#include "support/qtprinters.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quillon;
using namespace quillon::test;

namespace {

// Runs quillon-cli as a child process and checks its exit status, its text and what the simulated
// modem received. A run takes a fixed order: the simulator exists first because the port server is
// given its port path, the program starts next, and the modem is powered on only when the
// program's knock byte has arrived. Two tests repeat the run on a second simulator's own port and
// compare results. The cases that must fail at opening leave the modem off or have none.
class CliNetworkTest : public CliFolderTest {
protected:
    // Runs the command on `port` (its last argument) and switches the modem on when knocked.
    static CliResult RunOn(sim::ModemSimulator& modem, QStringList arguments, char knock = 's')
    {
        CliRun run(arguments);
        // Without a knock within 20 s the modem stays off and the program gets one more second.
        // Its error text still comes back, and the status is -1 if it has not ended by then.
        if (!PowerOnWhenKnocked(modem, knock))
            return run.Finish(1s);
        return run.Finish();
    }
};

TEST_F(CliNetworkTest, ShowReadsTheSameListingThroughThePortServerAsOnTheLocalPort)
{
    sim::ModemSimulator local;
    sim::ModemSimulator served;
    // Declared after the simulators, so it is destroyed before the pseudo-terminal it serves.
    PortServer server({{served.portPath()}});
    ASSERT_TRUE(server.Problem().isEmpty()) << server.Problem().toStdString();

    const CliResult direct = RunOn(local, {"show", PortOf(local)});
    const CliResult remote = RunOn(served, {"show", server.Url(0)});

    ASSERT_EQ(remote.status, 0) << remote.err.toStdString();
    EXPECT_EQ(remote.out, direct.out);
    // Two empty outputs would also be equal, so the listing must have a real length.
    EXPECT_GT(remote.OutLines().size(), 50);
}

TEST_F(CliNetworkTest, RestoreWritesTheSameCommandsAsOnTheLocalPort)
{
    sim::ModemSimulator local;
    sim::ModemSimulator served;
    PortServer server({{served.portPath()}});
    ASSERT_TRUE(server.Problem().isEmpty()) << server.Problem().toStdString();
    const QString path = FileWith("site.cfg", ListingWith(local.listing(), ChangedValues()));

    ASSERT_EQ(RunOn(local, {"restore", PortOf(local), path}).status, 0);
    const CliResult remote = RunOn(served, {"restore", server.Url(0), path});

    ASSERT_EQ(remote.status, 0) << remote.err.toStdString();
    EXPECT_EQ(served.receivedCommands(), local.receivedCommands());
    // Equal command lists could be equally wrong, so the stored values are checked against the
    // file's too.
    for (const ListedValue& change : ChangedValues())
        EXPECT_EQ(served.value(change.name), change.value) << change.name;
}

// Every byte value, the telnet escape 0xFF and CR NUL among them, reaches the loader as sent.
TEST_F(CliNetworkTest, UploadThroughThePortServerArrivesWhole)
{
    sim::ModemSimulator modem(sim::ModemTimings{.listenWindow = 1500ms});
    PortServer server({{modem.portPath()}});
    ASSERT_TRUE(server.Problem().isEmpty()) << server.Problem().toStdString();
    // 41037 bytes is an odd length, so no even block size divides it and the image ends inside a
    // block.
    QByteArray image(40 * 1024 + 77, Qt::Uninitialized);
    // The fixed seed gives the same image on each run, so a failure can be repeated.
    QRandomGenerator random(26);
    for (char& byte : image)
        byte = char(random.bounded(256));
    // The length 6 is passed because the literal holds a NUL, where a plain C string would end.
    // Six bytes replace six, so the image keeps its size.
    image.replace(0, 6, QByteArray("\xFF\xFF\r\0\r\n", 6));

    const CliResult result = RunOn(modem, {"upload", server.Url(0), FileWith("image.bin", image)}, 'D');

    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_TRUE(modem.firmwareComplete());
    // A mismatch reported through EXPECT_TRUE does not print both images.
    EXPECT_TRUE(modem.firmwareImage() == image.toStdString());
}

struct TlsCase {
    const char* name;
    const char* host;
    // False puts another authority's file in the URL; the server itself is set up the same way.
    bool rightAuthority;
    const char* refusal;  // null: the listing is read
};

class CliTlsTest : public CliNetworkTest, public testing::WithParamInterface<TlsCase> {};

TEST_P(CliTlsTest, TheServerIsUsedOnlyWhenItsCertificateChecks)
{
    const TlsCase& tls = GetParam();
    sim::ModemSimulator modem;
    PortServer server({{modem.portPath(), Served::Rfc2217Tls}});
    ASSERT_TRUE(server.Problem().isEmpty()) << server.Problem().toStdString();
    QString url = server.Url(0, QString::fromLatin1(tls.host));
    if (!tls.rightAuthority)
        url.replace(server.CaFile(), server.OtherCaFile());

    CliRun run({"show", url});
    // Only an accepted certificate leads to a knock. Waiting for one in the refused cases would
    // use up the 20 s.
    if (!tls.refusal) {
        ASSERT_TRUE(PowerOnWhenKnocked(modem, 's'));
        const CliResult result = run.Finish();
        EXPECT_EQ(result.status, 0) << result.err.toStdString();
        EXPECT_GT(result.OutLines().size(), 50);
        return;
    }
    const CliResult result = run.Finish();
    EXPECT_EQ(result.status, 1);
    const QString expected = QStringLiteral("The certificate of %1:%2 does not check (%3)")
                                 .arg(QString::fromLatin1(tls.host))
                                 .arg(server.Port(0))
                                 .arg(QString::fromLatin1(tls.refusal));
    EXPECT_TRUE(result.err.contains(expected)) << result.err.toStdString();
    // Nothing reached the modem.
    EXPECT_EQ(modem.receivedBytes(), "");
}

// Each refused case has one thing wrong: the authority with a matching name, or the name with the
// right authority. The first field becomes part of the test's name, so it holds only letters.
INSTANTIATE_TEST_SUITE_P(
    CliNetwork, CliTlsTest,
    testing::Values(TlsCase{"RightAuthority", "localhost", true, nullptr},
                    TlsCase{"WrongAuthority", "localhost", false, "Certificate is not valid"},
                    TlsCase{"NameNotOnTheCertificate", "127.0.0.1", true, "the certificate is not issued to 127.0.0.1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CliNetworkTest, AServerStoppedMidListingEndsThePortWithOneLine)
{
    sim::ModemSimulator modem;
    modem.setLineRate(9600);  // the listing takes seconds
    PortServer server({{modem.portPath()}});
    ASSERT_TRUE(server.Problem().isEmpty()) << server.Problem().toStdString();

    CliRun run({"show", server.Url(0)});
    ASSERT_TRUE(PowerOnWhenKnocked(modem, 's'));
    // Stopping before AT+SHOW arrives would break the knocking or the entry instead of the
    // listing.
    ASSERT_TRUE(modem.waitForCommand("AT+SHOW", 20s));
    server.Stop();
    const CliResult result = run.Finish();

    EXPECT_EQ(result.status, 1);
    const QString line = QStringLiteral("the server 127.0.0.1:%1 closed the connection: check the port server and the "
                                        "network, then run the command again")
                             .arg(server.Port(0));
    // The count of 1 fails on a missing message and on a repeated one.
    EXPECT_EQ(result.err.count(line), 1) << result.err.toStdString();
}

TEST_F(CliNetworkTest, OpeningsThatFailSayWhatHappenedAndName)
{
    const int port = FreeTcpPort();
    // Nothing listens on this port, so the first case is refused. The .invalid domain is reserved
    // and never resolves. The last case expects the CA file's message although a connection would
    // fail as well, so the file has to be read first.
    const struct {
        QString url;
        QString says;
    } cases[] = {
        {QStringLiteral("rfc2217://127.0.0.1:%1").arg(port),
         QStringLiteral("127.0.0.1:%1 refused the connection. Check that the port server runs").arg(port)},
        {QStringLiteral("socket://no-such-host.invalid:%1").arg(port),
         QStringLiteral("The host of socket://no-such-host.invalid:%1 is unknown").arg(port)},
        {QStringLiteral("rfc2217+tls://localhost:%1?ca=/no/such/ca.crt").arg(port),
         QStringLiteral("The CA file /no/such/ca.crt cannot be read")},
    };
    for (const auto& [url, says] : cases) {
        const CliResult result = RunCli({"show", url});
        EXPECT_EQ(result.status, 1) << url.toStdString();
        EXPECT_EQ(result.err.count(says), 1) << result.err.toStdString();
    }
    // A malformed URL is a mistake on the command line, found before any port opens.
    for (const QString url : {"rfc2217://host,tcp,other:4000", "rfc2217://host:4000?ca=x", "telnet://host:23"}) {
        const CliResult result = RunCli({"show", url});
        // Status 2 sets a usage mistake apart from the 1 of an opening that failed.
        EXPECT_EQ(result.status, 2) << url.toStdString();
        // The message must quote the whole URL, so the one with commas may not be reported in
        // pieces.
        EXPECT_TRUE(result.err.contains(QStringLiteral("%1 is not a port URL").arg(url))) << result.err.toStdString();
    }
}

}  // namespace
