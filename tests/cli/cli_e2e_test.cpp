// quillon-cli as a program against simulated modems: refused writes, a firmware upload, four
// modems at once with one unplugged, and the mistakes it rejects before it opens a port.
#include "cli/clirun.h"
#include "resources/loadtext.h"
#include "support/qtprinters.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <span>
#include <sys/stat.h>

using namespace quillon;
using namespace quillon::test;

namespace {

// Runs quillon-cli as a separate process and compares its status, output and error text with what
// the simulated modems received. A test sets up the modem's faults first, starts the command, and
// switches the modem on when the command knocks, with 's' for parameters and 'D' for the firmware
// loader; Finish then gives the result to check. Status 0 means everything went through, 1 that a
// port or a write failed, and 2 that the arguments were rejected. NewModems creates the simulators
// for runs on several ports and returns the port paths in the same order; the caller's array owns
// them and has to outlive the run.
class CliTest : public CliFolderTest {
protected:
    // Fills `modems` with new simulated modems; their ports.
    static QStringList NewModems(std::span<std::unique_ptr<sim::ModemSimulator>> modems)
    {
        QStringList ports;
        for (auto& modem : modems) {
            modem = std::make_unique<sim::ModemSimulator>();
            ports << PortOf(*modem);
        }
        return ports;
    }
};

// One refused write must not stop the ones after it. MODE lies between the two others in the order
// of writing, so PHONE1 reaching the modem shows that the command went on past the refusal.
TEST_F(CliTest, SetReportsTheRefusedValueAndWritesTheOthers)
{
    sim::ModemSimulator modem;
    // The refusal holds for every attempt, so a repeated write could not turn the expected result
    // into a success.
    modem.failCommand("AT+MODE", sim::ModemSimulator::kEveryTime);
    // The arguments are neither in the pages' order nor in the pages' spelling: udp is given in
    // small letters and reported as UDP.
    CliRun run({"set", PortOf(modem), "PHONE1=555", "MODE=udp", "IPAD=10.9.9.9"});
    ASSERT_TRUE(PowerOnWhenKnocked(modem, 's'));
    const CliResult result = run.Finish();

    EXPECT_EQ(result.status, 1) << result.err.toStdString();
    // In the pages' order, each value as the page shows it.
    EXPECT_EQ(result.OutLines(), (QStringList{"IPAD = 10.9.9.9  written", "MODE = UDP  refused", "PHONE1 = 555  written"}));
    EXPECT_TRUE(result.err.contains("2 written, 1 refused")) << result.err.toStdString();
    EXPECT_EQ(modem.value("IPAD"), "10.9.9.9");
    EXPECT_EQ(modem.value("PHONE1"), "555");
    // The modem still holds its earlier mode, so the refused value left no trace.
    EXPECT_EQ(modem.value("MODE"), "TCP");
}

// Sends an image of random bytes and compares what the loader collected with the file byte for
// byte, so lost, repeated or altered data shows up, and so does padding left at the end.
TEST_F(CliTest, UploadPutsTheWholeImageIntoTheLoader)
{
    // The loader listens a while after power-on, long enough to hear the program's next knock.
    sim::ModemSimulator modem(sim::ModemTimings{.listenWindow = 1500ms});
    // 102523 bytes are 25 blocks of 4096 and 123 bytes more, so the last block is a short one.
    QByteArray image(100 * 1024 + 123, Qt::Uninitialized);
    // The fixed seed gives the same image in every run, so a failure can be repeated. The bound of
    // 256 is exclusive, which makes the bytes range from 0 to 255.
    QRandomGenerator random(15);
    for (char& byte : image)
        byte = char(random.bounded(256));
    const QString path = FileWith("image.bin", image);

    CliRun run({"upload", PortOf(modem), path});
    ASSERT_TRUE(PowerOnWhenKnocked(modem, 'D'));
    const CliResult result = run.Finish();

    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_TRUE(modem.firmwareComplete());
    // Compared inside EXPECT_TRUE, a mismatch does not print two images of 100 KB; the size check
    // after it tells whether bytes are missing or only differ.
    EXPECT_TRUE(modem.firmwareImage() == image.toStdString());
    EXPECT_EQ(modem.firmwareImage().size(), std::size_t(image.size()));
}

// Four modems provisioned at once; one is unplugged while its first write waits for the reply.
TEST_F(CliTest, ParallelRestoreGoesOnWhereOneModemIsUnplugged)
{
    std::array<std::unique_ptr<sim::ModemSimulator>, 4> modems;
    const QStringList ports = NewModems(modems);
    const std::vector<ListedValue>& changes = ChangedValues();
    const QString path = FileWith("site.cfg", ListingWith(modems[0]->listing(), changes));
    sim::ModemSimulator& unplugged = *modems[2];
    // The held-back reply leaves eight seconds in which the first write has been sent but not
    // answered. The delay has to be set before the command starts.
    unplugged.delayReply("AT+" + changes.front().name, 8s);

    CliRun run({"restore", "--ports", ports.join(','), path});
    // Every modem is switched on before the test waits for the write, so all four ports are at
    // work when one goes away. The message with its Finish call is evaluated only if the assertion
    // fails.
    for (auto& modem : modems)
        ASSERT_TRUE(PowerOnWhenKnocked(*modem, 's')) << run.Finish(1s).err.toStdString();
    // Waiting for the full command, value included, makes sure the write has arrived before the
    // cable is pulled; unplugging earlier would leave nothing unconfirmed to report.
    ASSERT_TRUE(unplugged.waitForCommand("AT+" + changes.front().name + "=" + changes.front().value, 20s));
    unplugged.unplug();
    const CliResult result = run.Finish();

    EXPECT_EQ(result.status, 1);
    for (const auto& modem : modems) {
        if (modem.get() == &unplugged)
            continue;
        for (const ListedValue& change : changes)
            EXPECT_EQ(modem->value(change.name), change.value) << modem->portPath() << ' ' << change.name;
    }
    // The last change was still queued behind the unanswered one, so the modem must not hold it.
    EXPECT_NE(unplugged.value(changes.back().name), changes.back().value);

    // Its report: the write in flight was neither confirmed nor refused, the rest never went out.
    const QString name = PortOf(unplugged).mid(5);  // without "/dev/"
    // The first change is the write in flight and the others are counted as not sent: with five
    // changes the second line would read 4 not sent.
    EXPECT_TRUE(result.out.contains(QStringLiteral("== %1 ==\nIPAD = 198.51.100.77  not confirmed\n%2 not sent\n")
                                        .arg(name)
                                        .arg(changes.size() - 1)))
        << result.out.toStdString();

    // The summary under its heading: the unplugged port FAILED with the line's fault, the others ok.
    const QStringList lines = result.ErrLines();
    // The pattern is anchored at both ends but allows any number of blanks between the titles,
    // since the column widths may vary.
    const qsizetype heading = lines.indexOf(QRegularExpression("^PORT +RESULT +DETAIL$"));
    ASSERT_GE(heading, 0) << result.err.toStdString();
    const QStringList summary = lines.mid(heading + 1);
    // Everything after the heading has to be the summary, one line for each port and nothing more.
    ASSERT_EQ(summary.size(), 4) << result.err.toStdString();
    for (const auto& modem : modems) {
        const QString port = PortOf(*modem).mid(5);
        const auto line = std::find_if(summary.begin(), summary.end(), [&](const QString& text) {
            // The first word is compared whole, so that a port such as pts/1 is not taken for
            // pts/12. The order of the lines does not matter.
            return text.section(' ', 0, 0) == port;
        });
        ASSERT_NE(line, summary.end()) << result.err.toStdString();
        // Cutting off the port's name and collapsing the blanks leaves text that does not depend
        // on the width of the columns.
        const QString verdict = line->mid(port.size()).simplified();
        if (modem.get() == &unplugged)
            EXPECT_EQ(verdict, "FAILED The port went away: check the cable and the modem, then run the command again.");
        else
            EXPECT_EQ(verdict, QStringLiteral("ok %1 written, 0 refused").arg(changes.size()));
    }
}

// Two loaders, one of which never answers the first frame: both ports end, and both are reported.
TEST_F(CliTest, AnUploadWhoseFirstFrameIsNeverAnsweredEnds)
{
    sim::ModemSimulator good(sim::ModemTimings{.listenWindow = 1500ms});
    sim::ModemSimulator silent(sim::ModemTimings{.listenWindow = 1500ms});
    // The loader itself answers the knock, so the upload starts; only the reply to frame 1 is
    // withheld. The trap is set before the run, or the frame could already have been answered.
    silent.setTraps({.silentFrame = 1});
    // 2 * 4096 + 100 bytes make two full frames and a short one, hence frame 1 of 3 in the message
    // below.
    const QString path = FileWith("image.bin", QByteArray(2 * 4096 + 100, 'q'));

    CliRun run({"upload", "--ports", PortOf(good) + "," + PortOf(silent), path});
    ASSERT_TRUE(PowerOnWhenKnocked(good, 'D'));
    ASSERT_TRUE(PowerOnWhenKnocked(silent, 'D'));
    // The run ends only when the silent port has given up its wait for a reply, so it is given 40
    // seconds.
    const CliResult result = run.Finish(40s);

    ASSERT_EQ(result.status, 1) << result.err.toStdString();
    // The other upload has to be complete although the run as a whole reports a failure.
    EXPECT_TRUE(good.firmwareComplete()) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QRegularExpression(PortOf(silent).mid(5)
                                                       + " +FAILED +the loader did not answer frame 1 of 3 within 10.")))
        << result.err.toStdString();
}

// Something that opens but is no serial line: the reason once, in the command line's words.
TEST_F(CliTest, APortThatIsNoSerialLineSaysSoOnce)
{
    const QString file = FileWith("not-a-port", "AT\r\nOK\r\n");
    // The two paths fail in different ways: /dev/null is a character device but no terminal, the
    // other an ordinary file. Both have to lead to the same message.
    for (const QString& port : {QStringLiteral("/dev/null"), file}) {
        SCOPED_TRACE(port.toStdString());
        const CliResult result = RunCli({"show", port});
        EXPECT_EQ(result.status, 1);
        // Counting the phrase catches a reason reported twice, for instance once by the port and
        // once more in a summary.
        EXPECT_EQ(result.err.count("is not a serial port"), 1) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(port + " is not a serial port; give the modem's serial device"))
            << result.err.toStdString();
        EXPECT_FALSE(result.err.contains("WARNING")) << result.err.toStdString();
        EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
    }
}

// --json: one object of a known format for any command and number of ports, failed ports included.
TEST_F(CliTest, JsonHoldsARecordForEveryPortFailedOnesIncluded)
{
    sim::ModemSimulator answering;
    sim::ModemSimulator off;
    // The second modem is never switched on, so the timeout of 2 seconds decides how long its port
    // is waited for, and its reason quotes that number.
    CliRun run({"set", "--json", "--timeout", "2", PortOf(answering), PortOf(off), "PHONE1=555"});
    ASSERT_TRUE(PowerOnWhenKnocked(answering, 's'));
    const CliResult result = run.Finish();

    ASSERT_EQ(result.status, 1) << result.err.toStdString();
    QJsonParseError error;
    const QJsonObject document = QJsonDocument::fromJson(result.out.toUtf8(), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << result.out.toStdString();
    EXPECT_EQ(document["format"].toInt(), 1);
    EXPECT_EQ(document["command"].toString(), "set");
    const QJsonArray ports = document["ports"].toArray();
    // The records are taken by index below, in the order the ports were given, so their number has
    // to be right first.
    ASSERT_EQ(ports.size(), 2) << result.out.toStdString();
    const QJsonObject written = ports[0].toObject();
    EXPECT_EQ(written["name"].toString(), PortOf(answering).mid(5));
    EXPECT_TRUE(written["ok"].toBool());
    EXPECT_FALSE(written.contains("reason"));
    // Whole objects are compared, so a missing key, an extra one or a changed label fails as much
    // as a wrong value. The old value is the one the modem held before the write.
    EXPECT_EQ(written["writes"].toArray(),
              (QJsonArray{QJsonObject{{"name", "PHONE1"}, {"label", "sms Phone1 No."}, {"page", "SMS"},
                                      {"old", "13900000002"}, {"value", "555"}, {"result", "written"}}}));
    const QJsonObject failed = ports[1].toObject();
    EXPECT_EQ(failed["name"].toString(), PortOf(off).mid(5));
    EXPECT_FALSE(failed["ok"].toBool());
    EXPECT_TRUE(failed["reason"].toString().startsWith("the modem did not switch on within 2 s"))
        << result.out.toStdString();
    // A port that failed before its first write still carries its list of writes, empty, so a
    // reader needs no special case for it.
    EXPECT_EQ(failed["writes"].toArray(), QJsonArray());
}

// The only port is unplugged while a write waits for its reply: its report still holds that write,
// which comes back from the worker only after the port has failed.
TEST_F(CliTest, AWriteCutOffOnTheOnlyPortIsReported)
{
    sim::ModemSimulator modem;
    modem.delayReply("AT+IPAD", 8s);
    CliRun run({"set", PortOf(modem), "IPAD=10.9.9.9", "PHONE1=555"});
    ASSERT_TRUE(PowerOnWhenKnocked(modem, 's'));
    // Only once the modem has the IPAD command is the write truly in flight; its reply is held
    // back for 8 seconds, which leaves time to unplug.
    ASSERT_TRUE(modem.waitForCommand("AT+IPAD=10.9.9.9", 20s));
    modem.unplug();
    const CliResult result = run.Finish();

    EXPECT_EQ(result.status, 1);
    // Of the two values one went out without an answer and the other never left, which gives one
    // line for the first and a count of 1 for the second.
    EXPECT_EQ(result.OutLines(), (QStringList{"IPAD = 10.9.9.9  not confirmed", "1 not sent"}));
    EXPECT_TRUE(result.err.contains("The port went away: check the cable")) << result.err.toStdString();
}

// The file is read before the ports open and given to each of them: what happens to it while the
// modems are waited for changes nothing. Past the 8191 bytes that are read it says so, once.
TEST_F(CliTest, RestoreReadsItsFileOnceForEveryPort)
{
    std::array<std::unique_ptr<sim::ModemSimulator>, 2> modems;
    const QStringList ports = NewModems(modems);
    const std::vector<ListedValue>& changes = ChangedValues();
    // The 9000 signs come after the listing, so the file passes 8191 bytes while its settings lie
    // in the part that is read. The restore therefore succeeds with a notice, where the check
    // command rejects such a file.
    const QString path = FileWith("site.cfg", ListingWith(modems[0]->listing(), changes) + QByteArray(9000, '#') + "\r\n");

    CliRun run({"restore", "--ports", ports.join(','), path});
    // A first byte at each modem shows that the command is knocking and so has its file already.
    // The modems stay off until the file is gone, so that no value can have been written before
    // its removal.
    for (auto& modem : modems)
        ASSERT_TRUE(modem->waitUntil([&] { return !modem->receivedBytes().empty(); }, 20s)) << run.Finish(1s).err.toStdString();
    ASSERT_TRUE(QFile::remove(path));
    for (auto& modem : modems)
        modem->powerOn();
    const CliResult result = run.Finish();

    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    for (const auto& modem : modems)
        for (const ListedValue& change : changes)
            EXPECT_EQ(modem->value(change.name), change.value) << modem->portPath() << ' ' << change.name;
    // With two ports a notice given by each of them would be counted twice.
    EXPECT_EQ(result.err.count(LoadText(1476).arg(path)), 1) << result.err.toStdString();
}

// Help and version end at once, on stdout; --help-all is offered in every help.
TEST_F(CliTest, HelpAndVersionAreAnsweredWithoutAPort)
{
    const struct {
        QStringList arguments;
        QString text;
    } cases[] = {
        {{"--help"}, "'quillon-cli COMMAND --help' describes a command."},
        {{"--help-all"}, "'quillon-cli COMMAND --help' describes a command."},
        {{"set", "--help"}, "set [PORT...] NAME=VALUE..."},
        {{"set", "--help-all"}, "set [PORT...] NAME=VALUE..."},
        {{"--version"}, "quillon-cli "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CliResult result = RunCli(c.arguments);
        EXPECT_EQ(result.status, 0) << result.err.toStdString();
        EXPECT_TRUE(result.out.contains(c.text)) << result.out.toStdString();
        // Help that was asked for is no error, so stderr stays empty and scripts can pipe the text
        // on.
        EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
    }
}

// Mistakes found before any port is opened: status 2, the reason on stderr, nothing on stdout.
TEST_F(CliTest, UsageErrorsSayWhatIsWrongBeforeAnyPortIsUsed)
{
    // This modem is never switched on; it only supplies a port that exists and records whether
    // anything touched it.
    sim::ModemSimulator modem;
    const QString port = PortOf(modem);
    const QString noLines = FileWith("notes.cfg", "hello\r\nthis is no backup\r\n");
    const QString empty = FileWith("empty.bin", {});
    const QString text = FileWith("firmware.txt", "not an image");
    // One file holds two bad values, a word and a number, and two cases share it: each run has to
    // report both, not just the first.
    const QString badValues = FileWith("bad.cfg", ListingWith(modem.listing(), {{"MODE", "Work Mode", "BOGUS"},
                                                                                {"DEBUG", "Debug Level", "9"}}));
    // Reading it would wait for a writer that never comes.
    const QString pipe = folder.filePath("pipe.cfg");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString link = folder.filePath("modem-link");
    ASSERT_TRUE(QFile::link(port, link));
    // 63 characters are one more than the limit of 62 named in the expected message.
    const QString longText = QStringLiteral("APN=") + QString(63, QLatin1Char('a'));
    // The timeout case uses 4294968 seconds, which are 4294968000 milliseconds, just past the
    // 4294967295 that an unsigned 32-bit number holds.
    const struct {
        const char* name;
        QStringList arguments;
        QString message;
    } cases[] = {
        {"unknown command", {"frobnicate", port}, "Unknown command 'frobnicate'"},
        {"no command", {}, "Give a command."},
        {"no port", {"show"}, "show: give a PORT"},
        {"port without the file", {"backup", port}, "backup: give a PORT and then FILE"},
        {"unknown parameter", {"set", port, "NOSUCH=1"}, "unknown parameter 'NOSUCH'"},
        {"address out of range", {"set", port, "DNSSVR=300.1.1.1"}, "DNSSVR takes an address a.b.c.d"},
        {"unknown mode", {"set", port, "MODE=nonsense"}, "MODE takes one of: "},
        {"set without values", {"set", port}, "set: give at least one NAME=VALUE, or --values-from FILE."},
        {"missing restore file", {"restore", port, folder.filePath("missing.cfg")}, "cannot read"},
        {"restore file without settings", {"restore", port, noLines}, "holds no setting line"},
        {"restore file with a word no row takes", {"restore", port, badValues},
         "Work Mode: 'BOGUS' cannot be restored; it takes one of: APRO, MODEM,"},
        {"restore file with a number past the items", {"restore", port, badValues},
         "Debug Level: '9' cannot be restored; it takes one of: 0, 1, 2"},
        {"restore from a pipe", {"restore", port, pipe}, "pipe.cfg is not a regular file"},
        {"restore from a folder", {"restore", port, folder.path()}, "is not a regular file"},
        {"missing firmware", {"upload", port, folder.filePath("missing.bin")}, "is not a file"},
        {"empty firmware", {"upload", port, empty}, "is empty"},
        {"firmware not .bin", {"upload", port, text}, "is not a .bin firmware image"},
        {"backup of two ports to one file", {"backup", port, "/dev/null", folder.filePath("b.cfg")},
         "several ports need a file name with {port} in it"},
        {"backup into a missing folder", {"backup", port, folder.filePath("no/such/b.cfg")}, "does not exist"},
        {"backup into a folder", {"backup", port, folder.path()}, "is a folder: give a file name"},
        {"backup into a folder nobody may write", {"backup", port, "/proc/site.cfg"},
         "you may not write in the folder /proc"},
        {"parameter named twice", {"set", port, "IPAD=10.0.0.1", "IPAD=10.0.0.2"}, "IPAD is given twice"},
        {"parameter by its name and its label", {"set", port, "ipad=10.0.0.1", "Server's Ip=10.0.0.2"},
         "Server's Ip is given twice (also as ipad)"},
        // The listing would never give these back, so every restore would write them again.
        {"text with a blank", {"set", port, "APN=my apn"}, "APN takes a text of up to 62 bytes without blanks"},
        {"text of 63 characters", {"set", port, longText}, "APN takes a text of up to 62 bytes"},
        {"text ending in a dot", {"set", port, "APN=internet."}, "not ending in a dot"},
        {"port named twice", {"show", port, port}, "a port is named twice"},
        {"port by a link and its target", {"show", link, port}, "is given twice (also as " + link + ")"},
        {"baud not a number", {"show", port, "--baud", "abc"}, "--baud takes a positive number"},
        // Longer than a timer holds: it would have given up at once.
        {"timeout past a timer's reach", {"show", port, "--timeout", "4294968"}, "--timeout takes a number of seconds up to"},
        {"unknown option", {"show", port, "--colour"}, "Unknown option 'colour'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The limit of 20 seconds turns a command that hangs, as one reading the pipe would, into
        // a failed case.
        const CliResult result = CliRun(c.arguments).Finish(20s);
        EXPECT_EQ(result.status, 2);
        EXPECT_TRUE(result.err.startsWith("quillon-cli: ")) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(c.message)) << result.err.toStdString();
        EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
    }
    // Checked once after all cases, so a single command that sent a byte fails it. The line
    // settings are asked for as well, because a port could be opened and set up without anything
    // being sent.
    EXPECT_TRUE(modem.receivedBytes().empty());
    EXPECT_FALSE(modem.openingLineSettings().has_value());
}

}  // namespace
