// What scripts and automation rely on: the parameters and settings files judged without a modem,
// dry runs that write nothing, values given on the standard input, and the version query.
#include "cli/clirun.h"
#include "control/secretmask.h"
#include "settings/devicetext.h"
#include "settings/paramstate.h"
#include "settings/paramvalues.h"
#include "settings/writeifchanged.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace quillon;
using namespace quillon::test;

namespace {

// Drives the command line the way scripts do and judges its exit status, its text and its JSON.
// Tests that need a modem start the command with CliRun, switch the simulator on once the command
// knocks, and look at the results only after Finish; the others go through RunCli in one step.
// JSON output passes through JsonOf, which records a failure if the text does not parse or its
// format is not 1, yet still returns an object, empty after a parse error, so that the caller's
// own checks run too. WroteAnything asks the simulator what arrived instead of relying on the
// command's report.
QJsonObject JsonOf(const CliResult& result)
{
    QJsonParseError error;
    const QJsonObject document = QJsonDocument::fromJson(result.out.toUtf8(), &error).object();
    EXPECT_EQ(error.error, QJsonParseError::NoError) << result.out.toStdString();
    EXPECT_EQ(document["format"].toInt(), 1);
    return document;
}

bool WroteAnything(const sim::ModemSimulator& modem)
{
    for (const std::string& command : modem.receivedCommands())
        if (command.find('=') != std::string::npos)
            return true;
    return false;
}

class CliAutomationTest : public CliFolderTest {};

// Every row of the pages, once, as `set` names it, with the values it takes: each drop-down's word
// and listed value both set the same item.
TEST_F(CliAutomationTest, ParamsListsEveryRowWithTheValuesItTakes)
{
    const CliResult result = RunCli({"params", "--json"});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    const QJsonArray listed = JsonOf(result)["parameters"].toArray();
    const ParamValues values;
    // The loop takes each row by its record's index, so a listing longer than Entries() would read
    // past the end; the assertion stops the test before that.
    ASSERT_EQ(listed.size(), qsizetype(values.Entries().size()));
    for (qsizetype i = 0; i < listed.size(); ++i) {
        const QJsonObject record = listed[i].toObject();
        const ParamRow& row = *values.Entries()[std::size_t(i)].row;
        SCOPED_TRACE(record["name"].toString().toStdString());
        EXPECT_EQ(record["name"].toString(), Latin1(CommandName(row.format)));
        EXPECT_EQ(record["label"].toString(), Latin1(row.listingLabel));
        EXPECT_EQ(record["page"].toString(), LoadText(ParamValues::PageTitleText(values.Entries()[std::size_t(i)].page)));
        EXPECT_EQ(record["secret"].toBool(), IsSecretRow(row));
        EXPECT_EQ(record.contains("choices"), IsDropDown(row.kind));
        // A record without choices gives an empty array here and the loop does nothing, so only
        // the line above catches a drop-down whose choices are missing.
        for (const QJsonValue& choice : record["choices"].toArray()) {
            const auto byWord = ParseParamValue(row, {}, choice["word"].toString(), nullptr);
            const auto byValue = ParseParamValue(row, {}, choice["value"].toString(), nullptr);
            // Both results are dereferenced next, so a word or value that does not parse has to
            // end the test here.
            ASSERT_TRUE(byWord && byValue) << choice["word"].toString().toStdString();
            EXPECT_EQ(byWord->index, byValue->index);
        }
    }
    EXPECT_EQ(RunCli({"params"}).OutLines().size(), listed.size());
}

// Each file is checked alone for its status and its one line of text, then all of them together in
// one JSON run. The records follow the order of the arguments, so the indexes used at the end
// depend on the order of the cases: 0 is the untouched listing and 3 the one with BOGUS.
TEST_F(CliAutomationTest, CheckTellsOfEachFileWhetherItWouldRestoreWhole)
{
    sim::ModemSimulator modem;
    const QByteArray listing = QByteArray::fromStdString(modem.listing());
    QByteArray longFile = listing;
    // The 9000 blanks alone exceed the 8191 bytes a restore reads, so the file is too long
    // whatever the length of the listing.
    longFile.append(QByteArray(9000, ' ') + "\r\n");
    const struct {
        const char* name;
        QByteArray text;
        QString problem;  // empty: it restores whole
    } cases[] = {
        {"a listing as the modem gives it", listing, {}},
        {"plain LF line ends", QByteArray(listing).replace("\r\n", "\n"), {}},
        {"CR alone as line ends", QByteArray(listing).replace("\r\n", "\r"), "end in CR alone"},
        {"a value its row cannot take", ListingWith(modem.listing(), {{"MODE", "Work Mode", "BOGUS"}}),
         "Work Mode: 'BOGUS' cannot be restored; it takes one of: APRO"},
        {"a line naming no parameter", listing + "Colour Of The Box                 : blue\r\n",
         "'Colour Of The Box                 : blue' names no parameter"},
        {"longer than a restore reads", longFile, "is longer than 8191 bytes"},
        {"no setting line", "hello\r\n", "holds no setting line"},
    };
    QStringList files;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        files << FileWith(QString::fromLatin1(c.name).replace(' ', '-') + ".cfg", c.text);
        const CliResult result = RunCli({"check", files.last()});
        // An empty problem stands for status 0; a file that would not restore whole gives 2, even
        // though the check itself ran to its end.
        EXPECT_EQ(result.status, c.problem.isEmpty() ? 0 : 2) << result.out.toStdString();
        const QString expected = c.problem.isEmpty() ? QStringLiteral("would restore whole") : c.problem;
        EXPECT_TRUE(result.out.contains(expected)) << result.out.toStdString();
        EXPECT_EQ(result.OutLines().size(), 1) << result.out.toStdString();
    }

    // A folder goes last, to show that a path which cannot be read as a file still gets a record
    // of its own instead of ending the run.
    files << folder.path();
    const CliResult all = RunCli(QStringList{"check", "--json"} + files);
    EXPECT_EQ(all.status, 2);
    const QJsonArray records = JsonOf(all)["files"].toArray();
    ASSERT_EQ(records.size(), files.size());
    EXPECT_TRUE(records[0]["ok"].toBool());
    EXPECT_FALSE(records[3]["ok"].toBool());
    const QJsonObject value = records[3]["problems"][0].toObject();
    EXPECT_EQ(value["row"].toString(), "Work Mode");
    EXPECT_EQ(value["value"].toString(), "BOGUS");
    EXPECT_TRUE(value["accepts"].toString().startsWith("one of: APRO, MODEM, TCP, UDP"));
    // Lines count from 1: with two line feeds ahead of the Work Mode line, the expected number is
    // 3. The count is taken from the unchanged listing, so it needs the replaced value to leave
    // the lines before it as they were.
    EXPECT_EQ(value["line"].toInt(), listing.left(listing.indexOf("Work Mode")).count('\n') + 1);
    EXPECT_TRUE(records.last()["problems"][0]["text"].toString().contains("is not a regular file"));
}

// The handshake and the listing as usual; then what would change, passwords masked, and no write.
TEST_F(CliAutomationTest, ADryRunReadsTheModemAndWritesNothing)
{
    sim::ModemSimulator modem;
    const QString file = FileWith("site.cfg", ListingWith(modem.listing(), {{"IPAD", "Server's Ip", "198.51.100.77"},
                                                                             {"PASSWORD", "PPP Authentication Password", "s3cret"}}));
    CliRun restore({"restore", "--dry-run", "--json", PortOf(modem), file});
    ASSERT_TRUE(PowerOnWhenKnocked(modem, 's'));
    const CliResult result = restore.Finish();
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_FALSE(WroteAnything(modem));
    EXPECT_FALSE(result.out.contains("s3cret"));
    const QJsonObject port = JsonOf(result)["ports"][0].toObject();
    EXPECT_TRUE(port["dryRun"].toBool());
    EXPECT_EQ(port["writes"].toArray(), QJsonArray());
    // The old address is read from the simulator after the run, which works because nothing was
    // written. A password that would change is still listed, but old and new carry the same mask,
    // so the record tells that it differs and not how.
    EXPECT_EQ(port["changes"].toArray(),
              (QJsonArray{QJsonObject{{"name", "IPAD"}, {"label", "Server's Ip"}, {"page", "Server"},
                                      {"old", Latin1(*modem.value("IPAD"))}, {"new", "198.51.100.77"}},
                          QJsonObject{{"name", "PASSWORD"}, {"label", "PPP Authentication Password"}, {"page", "Advanced"},
                                      {"old", "******"}, {"new", "******"}}}));

    modem.powerOff();
    modem.clearRecords();
    // MODE is given the value the modem already holds and PHONE1 a different one, so one run shows
    // both outcomes.
    CliRun set({"set", "--dry-run", PortOf(modem), "PHONE1=555", "MODE=" + Latin1(*modem.value("MODE"))});
    ASSERT_TRUE(PowerOnWhenKnocked(modem, 's'));
    const CliResult text = set.Finish();
    EXPECT_EQ(text.status, 0) << text.err.toStdString();
    EXPECT_FALSE(WroteAnything(modem));
    EXPECT_EQ(text.OutLines(), (QStringList{"PHONE1 = 555  would be written (now 13900000002)", "MODE  unchanged"}));
}

// Values on the standard input stay off the command line, and a faulty line is not quoted back.
TEST_F(CliAutomationTest, ValuesFromTheStandardInputAreWrittenAsArgumentsWouldBe)
{
    sim::ModemSimulator modem;
    CliRun set({"set", "--json", PortOf(modem), "--values-from", "-"});
    ASSERT_TRUE(set.process.waitForStarted());
    // A comment, an empty line and blanks around the equals sign are all in the input; PHONE1 must
    // still arrive as 555 without the blanks.
    set.process.write("# site values\n\nPASSWORD=s3cret\nPHONE1 = 555\n");
    // Written now: the wait for the knock below runs no event loop.
    ASSERT_TRUE(set.process.waitForBytesWritten());
    // The end of the input is what tells the command that no more values follow; with the channel
    // left open it could go on waiting for another line.
    set.process.closeWriteChannel();
    ASSERT_TRUE(PowerOnWhenKnocked(modem, 's'));
    const CliResult result = set.Finish();
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_EQ(modem.value("PASSWORD"), "s3cret");
    EXPECT_EQ(modem.value("PHONE1"), "555");
    EXPECT_FALSE((result.out + result.err).contains("s3cret"));

    // Nothing switches a modem on for this run: the faulty line has to stop the command by itself.
    CliRun faulty({"set", "--json", PortOf(modem), "--values-from", "-"});
    ASSERT_TRUE(faulty.process.waitForStarted());
    faulty.process.write("PASSWORD s3cret\n");
    faulty.process.closeWriteChannel();
    const CliResult refused = faulty.Finish();
    EXPECT_EQ(refused.status, 2);
    // The message names the source, a dash for the standard input, and the line number, 1. That is
    // enough to find the line without repeating its text, which may hold a password.
    EXPECT_TRUE(refused.err.contains("-:1: not a NAME=VALUE line")) << refused.err.toStdString();
    EXPECT_EQ(JsonOf(refused)["problems"].toArray(), QJsonArray{"-:1: not a NAME=VALUE line"});
    EXPECT_FALSE((refused.out + refused.err).contains("s3cret"));
}

// A script that asked for JSON reads why nothing ran from it, whatever stopped the command.
TEST_F(CliAutomationTest, ACommandStoppedByItsArgumentsSaysWhyInItsJson)
{
    // 70 * 1024 is 71680 bytes, above the limit of 65536, and all of it is one line without an
    // end.
    const QString endless = FileWith("endless.txt", QByteArray(70 * 1024, 'A'));
    const struct {
        const char* name;
        QStringList arguments;
        QString problem;
    } cases[] = {
        {"a framing no line has", {"set", "--json", "--framing", "9X1", "--simulated", "PHONE1=5"}, "--framing takes"},
        {"a file of values that does not end", {"set", "--json", "--simulated", "--values-from", endless},
         "holds more than 65536 bytes"},
        {"a value its row cannot take", {"set", "--json", "--simulated", "MODE=BOGUS"}, "MODE takes one of"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CliResult result = RunCli(c.arguments);
        EXPECT_EQ(result.status, 2);
        const QJsonObject document = JsonOf(result);
        // The command's name and an empty list of ports are present even though no port was
        // reached, so a script can read the same keys as after a normal run.
        EXPECT_EQ(document["command"].toString(), "set");
        EXPECT_EQ(document["ports"].toArray(), QJsonArray());
        EXPECT_TRUE(document["problems"][0].toString().contains(c.problem)) << result.out.toStdString();
    }
}

// The comparison is for the whole string, so a result line such as OK left attached to the modem's
// answer would fail it.
TEST_F(CliAutomationTest, VersionGivesTheModemsAnswerWithoutItsVerdict)
{
    sim::ModemSimulator modem;
    CliRun version({"version", "--json", PortOf(modem)});
    ASSERT_TRUE(PowerOnWhenKnocked(modem, 's'));
    const CliResult result = version.Finish();
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_EQ(JsonOf(result)["ports"][0]["version"].toString(), "+VER: 2.1.0 (build 0415)");
}

}  // namespace
