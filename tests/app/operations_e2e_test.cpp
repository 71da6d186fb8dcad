// The device buttons and the settings file through the whole window against the simulated modem.
#include "app/simwindowfixture.h"
#include "support/qtprinters.h"

#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace quillon;
using namespace std::chrono_literals;

namespace {

class OperationsEndToEnd : public SimWindowTest {
protected:
    static QByteArray Contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QString FileWith(const char* name, const QByteArray& bytes) const
    {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    // The backup of the modem's current settings, through the Backup button.
    bool Backup(const QString& path, int done = 1)
    {
        fileAnswer = path;
        Click(1021);
        return ConsoleHas(LoadText(219), done, 8000);
    }

    QTemporaryDir folder;
};

TEST_F(OperationsEndToEnd, EachQueryButtonSendsItsCommands)
{
    const struct {
        int button;
        std::vector<std::string> commands;
    } cases[] = {
        {1019, {"AT+FACTORY", "AT+SHOW"}},
        {1028, {"ATI", "AT+CPIN?", "AT+CSQ", "AT+CGATT?"}},
        {1102, {"AT+EXCCLK?"}},
        {1027, {"AT+VER"}},
        {1024, {"AT+CSQ"}},
        {1023, {"AT+IPR?"}},
    };
    EnterConfiguration();
    for (const auto& c : cases) {
        modem.clearRecords();
        const int before = Count("...success");
        Click(c.button);
        ASSERT_TRUE(ConsoleHas("...success", before + int(c.commands.size()), 8000)) << c.button;
        EXPECT_EQ(Commands(), c.commands) << c.button;
    }
    EXPECT_EQ(Count("Start autodetect"), 1);
    EXPECT_EQ(Count("Autodetect has been done."), 1);
}

TEST_F(OperationsEndToEnd, RebootInCommunicationModeEscapesFirst)
{
    Open();
    Control<QRadioButton>(1001)->click();
    modem.powerOnAfter(100ms);
    ASSERT_TRUE(Entered());
    ASSERT_TRUE(QTest::qWaitFor([&] { return modem.mode() == sim::ModemMode::Data; }, 5000));
    // The escape needs a silent line before it.
    QTest::qWait(400);
    modem.clearRecords();
    Click(1002);
    // The window's thread must keep running: the worker shows its lines through it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Commands().size() >= 2; }, 5000)) << Console().toStdString();
    EXPECT_EQ(Commands(), (std::vector<std::string>{"---", "AT+RESET"}));
    EXPECT_EQ(Count(LoadText(1471)), 0);
    // The restarted modem is in communication mode again once it came back.
    ASSERT_TRUE(ConsoleHas("Enter communication mode", 2, 10000));
}

TEST_F(OperationsEndToEnd, BackupHoldsTheListingInWindowsLineEnds)
{
    EnterConfiguration();
    const QString path = folder.filePath("vexomet.cfg");
    ASSERT_TRUE(Backup(path));
    EXPECT_EQ(fileRequests.back().defaultName, "vexomet.cfg");
    QByteArray expected = QByteArray::fromStdString(modem.listing()) + "\r\nOK\r\n";
    expected.replace("\n", "\r\n");
    EXPECT_EQ(Contents(path), expected);
    EXPECT_TRUE(QFile::permissions(path) == (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser));
}

TEST_F(OperationsEndToEnd, FailedBackupsSayWhyAndKeepTheOldFile)
{
    EnterConfiguration();
    const QString path = FileWith("old.cfg", "old");
    modem.setTraps({.withoutShowMarker = true});
    fileAnswer = path;
    Click(1021);
    ASSERT_TRUE(ConsoleHas(LoadText(1472).arg(path), 1, 8000));
    EXPECT_EQ(Contents(path), "old");

    modem.clearFaults();
    const QString nowhere = folder.filePath("no/such/folder/a.cfg");
    fileAnswer = nowhere;
    Click(1021);
    ASSERT_TRUE(ConsoleHas(LoadText(1473).arg(nowhere, QString()), 1, 8000));
    EXPECT_EQ(Count(LoadText(219)), 0);

    // A cancelled dialog queues nothing.
    modem.clearRecords();
    fileAnswer.clear();
    Click(1021);
    QTest::qWait(200);
    EXPECT_TRUE(Commands().empty());
}

}  // namespace
