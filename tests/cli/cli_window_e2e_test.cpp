// quillon-cli beside the window: against the same simulated modem it shows what the pages show,
// restores with the window's commands and backs up the window's bytes.
#include "app/pagetable.h"
#include "app/simwindowfixture.h"
#include "cli/clirun.h"
#include "pages/cdialogconfigex.h"
#include "pages/paramcontrols.h"
#include "settings/pagerows.h"
#include "settings/writeifchanged.h"
#include "support/qtprinters.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <ostream>

using namespace quillon;
using namespace quillon::test;

namespace {

// A parameter as shown: its page's title, its listing label, its command name and its value.
struct Shown {
    QString page, label, name, value;
    friend bool operator==(const Shown&, const Shown&) = default;
    friend void PrintTo(const Shown& shown, std::ostream* out)
    {
        *out << '{' << shown.page.toStdString() << " | " << shown.label.toStdString() << " | "
             << shown.name.toStdString() << " | " << shown.value.toStdString() << '}';
    }
};

QString Latin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// The modem's passwords, which are shown as asterisks unless asked for.
bool IsPassword(const QString& name)
{
    static const QStringList kPasswords = {"PASSWORD", "SMSDPSWD", "DONPSWD", "DOFFPSWD", "ZSPASSWORD", "SMSCPW"};
    return kPasswords.contains(name);
}

class CliBesideWindow : public SimWindowTest {
protected:
    void SetUp() override
    {
        SimWindowTest::SetUp();
        SetSiteValues(modem);
    }
    // Values away from the factory's, one in the modem's 8-bit Chinese.
    static void SetSiteValues(sim::ModemSimulator& target)
    {
        target.setValue("COMFIXINFO", "\xd5\xbe\xb5\xe3" "7");
        target.setValue("APN", "m2m.private");
        target.setValue("PASSWORD", "w1nd0w");
        target.setValue("MODE", "HPTCP");
    }
    // Opens, powers the modem on and waits until the window's initial queries ran, listing included.
    void EnterKeepingRecords()
    {
        Open();
        modem.powerOnAfter(200ms);
        ASSERT_TRUE(Entered());
        ASSERT_TRUE(ConsoleHas("...success", 7));
    }
    // The window lets the port go and the modem is switched off, ready for the program.
    void HandOverToCli()
    {
        OpenClose();
        ASSERT_FALSE(window->modem().PortIsOpen());
        modem.powerOff();
        modem.clearRecords();
    }
    // The program run on `target`, switched on when it knocks.
    static CliResult RunOn(sim::ModemSimulator& target, QStringList arguments)
    {
        arguments.insert(1, PortOf(target));
        CliRun run(arguments);
        EXPECT_TRUE(PowerOnWhenKnocked(target, 's'));
        return run.Finish();
    }
    // Every parameter of the writing pages, in their order, as the window's controls show it.
    std::vector<Shown> PagesShow(bool showSecrets)
    {
        std::vector<Shown> shown;
        const auto tables = PageRowTables();
        for (std::size_t table = 0; table < tables.size(); ++table) {
            const PageEntry& entry = ParameterPages()[table + 1];  // after Quick-setup, which writes nothing
            CDialogConfigEx* page = window->Page(entry.templateId);
            for (const ParamRow& row : tables[table]) {
                QWidget* control = page->control(row.control);
                const auto* list = qobject_cast<QComboBox*>(control);
                const QString name = Latin1(CommandName(row.format));
                QString value = list ? list->currentText() : ControlText(control);
                if (IsPassword(name) && !showSecrets)
                    value = QStringLiteral("******");
                shown.push_back({LoadText(entry.titleText), Latin1(row.listingLabel), name, value});
            }
        }
        return shown;
    }
    static std::vector<Shown> FromJson(const QString& out)
    {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(out.toUtf8(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
        std::vector<Shown> shown;
        const QJsonArray parameters = document.object()["ports"].toArray().first().toObject()["parameters"].toArray();
        for (const QJsonValue& value : parameters) {
            const QJsonObject object = value.toObject();
            shown.push_back({object["page"].toString(), object["label"].toString(), object["name"].toString(),
                             object["value"].toString()});
        }
        return shown;
    }
    static QByteArray Contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir folder;
};

TEST_F(CliBesideWindow, ShowPrintsEveryParameterAsThePagesShowIt)
{
    EnterKeepingRecords();
    const std::vector<Shown> masked = PagesShow(false), open = PagesShow(true);
    ASSERT_GT(masked.size(), 80u);
    HandOverToCli();

    // The text: one line per parameter, its four fields in columns.
    const CliResult text = RunOn(modem, {"show"});
    ASSERT_EQ(text.status, 0) << text.err.toStdString();
    const QStringList lines = text.OutLines();
    ASSERT_EQ(lines.size(), qsizetype(masked.size())) << text.out.toStdString();
    // The columns start where the first line's fields start; the values after the longest name.
    const qsizetype labelColumn = lines[0].indexOf(masked[0].label);
    const qsizetype nameColumn = lines[0].indexOf(masked[0].name, labelColumn + masked[0].label.size());
    qsizetype longestName = 0;
    for (const Shown& expected : masked)
        longestName = std::max(longestName, expected.name.size());
    const qsizetype valueColumn = nameColumn + longestName + 2;
    for (std::size_t i = 0; i < masked.size(); ++i) {
        const QString& line = lines[qsizetype(i)];
        const Shown printed{line.left(labelColumn).trimmed(), line.mid(labelColumn, nameColumn - labelColumn).trimmed(),
                            line.mid(nameColumn, valueColumn - nameColumn).trimmed(), line.mid(valueColumn)};
        EXPECT_EQ(printed, masked[i]) << line.toStdString();
    }

    modem.powerOff();
    const CliResult json = RunOn(modem, {"show", "--json"});
    ASSERT_EQ(json.status, 0) << json.err.toStdString();
    EXPECT_EQ(FromJson(json.out), masked);

    modem.powerOff();
    const CliResult secrets = RunOn(modem, {"show", "--json", "--show-secrets"});
    ASSERT_EQ(secrets.status, 0) << secrets.err.toStdString();
    EXPECT_EQ(FromJson(secrets.out), open);
    EXPECT_TRUE(secrets.out.contains("\"w1nd0w\""));
    EXPECT_FALSE(json.out.contains("w1nd0w"));
    EXPECT_FALSE(text.out.contains("w1nd0w"));
}

// The same file restored by the window onto one modem and by the program onto a fresh one: from
// the listing on, both modems received the same lines in the same order.
TEST_F(CliBesideWindow, RestoreSendsWhatTheWindowsRestoreSends)
{
    const QByteArray file = ListingWith(modem.listing(), ChangedValues());
    ASSERT_FALSE(file.isEmpty());
    const QString path = folder.filePath("site.cfg");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(file);
    out.close();

    EnterKeepingRecords();
    Control<QLineEdit>(1010)->setText(path);
    Click(1020);
    ASSERT_TRUE(ConsoleHas(LoadText(214), 1, 8000)) << Console().toStdString();
    OpenClose();

    sim::ModemSimulator fresh;
    SetSiteValues(fresh);
    const CliResult result = RunOn(fresh, {"restore", path});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();

    const auto afterListing = [](const sim::ModemSimulator& target) {
        std::vector<std::string> lines;
        bool listed = false;
        for (const sim::ReceivedCommand& command : target.commandLog()) {
            listed = listed || command.command == "AT+SHOW";
            if (listed)
                lines.push_back(command.line);
        }
        return lines;
    };
    const std::vector<std::string> byWindow = afterListing(modem), byCli = afterListing(fresh);
    const auto writes = std::count_if(byWindow.begin(), byWindow.end(),
                                      [](const std::string& line) { return line.find('=') != std::string::npos; });
    EXPECT_EQ(writes, qsizetype(ChangedValues().size()));
    EXPECT_EQ(byCli, byWindow);
    EXPECT_EQ(fresh.listing(), modem.listing());
    for (const ListedValue& change : ChangedValues())
        EXPECT_EQ(fresh.value(change.name), change.value) << change.name;
}

TEST_F(CliBesideWindow, BackupWritesTheWindowsBytesForOnlyItsOwner)
{
    EnterKeepingRecords();
    const QString byWindow = folder.filePath("window.cfg"), byCli = folder.filePath("cli.cfg");
    fileAnswer = byWindow;
    Click(1021);
    ASSERT_TRUE(ConsoleHas(LoadText(219), 1, 8000));
    HandOverToCli();

    const CliResult result = RunOn(modem, {"backup", byCli});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_EQ(Contents(byCli), Contents(byWindow));
    EXPECT_TRUE(Contents(byCli).contains(": \xd5\xbe\xb5\xe3" "7\r"));
    EXPECT_EQ(QFile::permissions(byCli), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

}  // namespace
