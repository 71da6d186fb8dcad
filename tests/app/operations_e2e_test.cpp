// The device buttons and the settings file through the whole window against the simulated modem.
#include "app/simwindowfixture.h"
#include "pages/cdialogconfigex.h"
#include "support/qtprinters.h"

#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace quillon;
using namespace std::chrono_literals;

namespace {

// Fixture for the button tests. Files live in a temporary folder, expected listings are derived
// from the simulator's own, and the file dialog's answer is set before the button that opens it is
// clicked.
class OperationsEndToEnd : public SimWindowTest {
protected:
    // A file that cannot be opened gives "<missing>", so that it is not mistaken for an empty one.
    static QByteArray Contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // Writes over a file of the same name. The QFile closes on return, so the bytes are on disk
    // before the caller uses the path.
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
        // The wait counts the success lines since the start of the test, so a second backup in one
        // test must pass 2 for `done`.
        fileAnswer = path;
        Click(1021);
        return ConsoleHas(LoadText(219), done, 8000);
    }

    // The modem's listing with one line's value replaced, as a person edits a file.
    QByteArray ListingWith(const QByteArray& label, const QByteArray& value) const
    {
        // Finds the line by the label after a line feed, then replaces what lies between its colon
        // and its CR. With "Server's Port: 5000", the colon at 13 and the CR at 19 of that line,
        // 19 - 13 - 1 = 5 characters (" 5000") become " 6101". The label must exist: a failed
        // search gives -1 + 1 = 0, and the first line with a colon would be changed instead.
        QByteArray listing = QByteArray::fromStdString(modem.listing());
        const qsizetype line = listing.indexOf("\n" + label) + 1;
        const qsizetype colon = listing.indexOf(':', line);
        const qsizetype end = listing.indexOf('\r', colon);
        return listing.replace(colon + 1, end - colon - 1, " " + value);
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
    boxAnswer = QMessageBox::Yes;  // Factory asks first
    for (const auto& c : cases) {
        modem.clearRecords();
        // Each command ends in its own success line, so the wait depends on the case: 1019 needs 2
        // more than before, 1028 needs 4. Stopping at the first would read the record while
        // commands are still to come.
        const int before = Count("...success");
        Click(c.button);
        ASSERT_TRUE(ConsoleHas("...success", before + int(c.commands.size()), 8000)) << c.button;
        EXPECT_EQ(Commands(), c.commands) << c.button;
    }
    // The counts cover all six buttons: the bracket of the two lines appears once, not once per
    // command.
    EXPECT_EQ(Count("Start autodetect"), 1);
    EXPECT_EQ(Count("Autodetect has been done."), 1);
}

TEST_F(OperationsEndToEnd, FactoryAsksFirstInEitherLanguageAndDoesNothingWhenDeclined)
{
    EnterConfiguration();
    const struct {
        const char* name;
        Language language;
        QMessageBox::StandardButton answer;
        const char* question;
        std::vector<std::string> commands;
    } cases[] = {
        {"declined", Language::English, QMessageBox::No,
         "Factory reset erases every setting of the modem. Reset it now?", {}},
        {"declined in Chinese", Language::Chinese, QMessageBox::No, "恢复出厂设置将清除调制解调器的全部设置。现在恢复吗？", {}},
        {"accepted", Language::Chinese, QMessageBox::Yes, "恢复出厂设置将清除调制解调器的全部设置。现在恢复吗？",
         {"AT+FACTORY", "AT+SHOW"}},
    };
    for (const auto& c : cases) {
        // The button toggles, so it is clicked just when the language differs: not for the first
        // case if the window starts in English, once before the second, and not for the third.
        if (window->UiLanguage() != c.language)
            Click(1128);
        modem.clearRecords();
        boxes.clear();
        boxAnswer = c.answer;
        const int loaded = Count("配置加载成功!");
        // The console keeps lines written before the language switch, so both wordings are counted
        // together.
        const int resets = Count("Factory Default") + Count("恢复出厂配置");
        Click(1019);
        ASSERT_EQ(boxes.size(), 1u) << c.name;
        EXPECT_EQ(boxes[0], QString::fromUtf8(c.question)) << c.name;
        if (c.commands.empty()) {
            QTest::qWait(300);  // the idle worker would have started a queued reset by now
            EXPECT_EQ(Count("Factory Default") + Count("恢复出厂配置"), resets) << c.name;
        } else {
            // The success line of the listing comes after the reset, so waiting for it covers both
            // AT+FACTORY and AT+SHOW. Its Chinese wording fits, since the accepted case runs in
            // Chinese.
            ASSERT_TRUE(ConsoleHas("配置加载成功!", loaded + 1)) << c.name;
        }
        EXPECT_EQ(Commands(), c.commands) << c.name;
    }
}

TEST_F(OperationsEndToEnd, RebootInCommunicationModeEscapesFirst)
{
    Open();
    Control<QRadioButton>(1001)->click();
    modem.powerOnAfter(100ms);
    ASSERT_TRUE(Entered());
    // The window having entered the mode does not say that the modem is in its data mode yet, and
    // the escape is needed only there.
    ASSERT_TRUE(QTest::qWaitFor([&] { return modem.mode() == sim::ModemMode::Data; }, 5000));
    // The escape needs a silent line before it.
    QTest::qWait(400);
    modem.clearRecords();
    Click(1002);
    // The window's thread must keep running: the worker shows its lines through it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Commands().size() >= 2; }, 5000)) << Console().toStdString();
    // In data mode the modem would take AT+RESET as data to pass on, so "---" has to come first.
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
    // The replacement touches each LF, including those that already follow a CR, so the modem's CR
    // LF is expected as CR CR LF in the file. Reading the file back must cope with that.
    QByteArray expected = QByteArray::fromStdString(modem.listing()) + "\r\nOK\r\n";
    expected.replace("\n", "\r\n");
    EXPECT_EQ(Contents(path), expected);
    // Qt reports the owner's rights a second time as those of the current user, so this equality
    // means read and write for the owner and nothing for the group or others.
    EXPECT_TRUE(QFile::permissions(path) == (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser));
}

TEST_F(OperationsEndToEnd, FailedBackupsSayWhyAndKeepTheOldFile)
{
    EnterConfiguration();
    const QString path = FileWith("old.cfg", "old");
    // A listing without its marker cannot be recognised as complete, so there is nothing to write
    // and the old file must survive.
    modem.setTraps({.withoutShowMarker = true});
    fileAnswer = path;
    Click(1021);
    ASSERT_TRUE(ConsoleHas(LoadText(1472).arg(path), 1, 8000));
    EXPECT_EQ(Contents(path), "old");

    // The modem answers properly again, so that the failure below comes from the folder that does
    // not exist.
    modem.clearFaults();
    const QString nowhere = folder.filePath("no/such/folder/a.cfg");
    fileAnswer = nowhere;
    Click(1021);
    ASSERT_TRUE(ConsoleHas(LoadText(1473).arg(nowhere, QString()), 1, 8000));
    // Neither failure may also be announced as a success.
    EXPECT_EQ(Count(LoadText(219)), 0);

    // A cancelled dialog queues nothing.
    modem.clearRecords();
    fileAnswer.clear();
    Click(1021);
    // A job queued in spite of the cancelled dialog would have sent its command by then.
    QTest::qWait(200);
    EXPECT_TRUE(Commands().empty());
}

// The pages in tab order: Quick-setup, Server, Base, Advanced, SMS, IO, GPS.
constexpr int kServerPage = 1;
// Number 1039 is used on this page and also by the main window's path field, so the page's field
// has to be looked up through the page.
constexpr int kSmsPage = 4;

// Adds whole operations to the button fixture: each counts the closing line before its click and
// waits for one more, because the console keeps the lines of earlier runs.
class SaveEndToEnd : public OperationsEndToEnd {
protected:
    QLineEdit* PageEdit(int page, int id) { return qobject_cast<QLineEdit*>(window->Pages()[page]->control(id)); }
    // Presses SaveConfig and waits for its last line; the line tells how it went.
    QString Save()
    {
        // The failure text contains a number, so the part before its colon is used to match any
        // count of failures.
        const QString failed = LoadText(1470).section(QLatin1Char(':'), 0, 0);
        const int failedBefore = Count(failed);
        // Success and failure lines are counted together, so the wait ends with either. After one
        // success and no failure `before` is 1; a new failure makes the sum 2, and failures rising
        // from 0 to 1 select the returned text.
        const int before = Count(LoadText(214)) + failedBefore;
        Click(1017);
        EXPECT_TRUE(QTest::qWaitFor([&] { return Count(LoadText(214)) + Count(failed) > before; }, 8000));
        return Count(failed) > failedBefore ? failed : LoadText(214);
    }
    void Restore(const QString& path)
    {
        Control<QLineEdit>(1010)->setText(path);
        // ASSERT leaves this helper but not the calling test, which carries on with its own
        // checks.
        ASSERT_TRUE(Control<QPushButton>(1020)->isEnabled());
        const int before = Count(LoadText(214));
        Click(1020);
        ASSERT_TRUE(ConsoleHas(LoadText(214), before + 1, 8000)) << Console().toStdString();
    }
    void ReadSettings()
    {
        const int before = Count(LoadText(224));
        Click(1018);
        ASSERT_TRUE(ConsoleHas(LoadText(224), before + 1, 8000));
    }
};

TEST_F(SaveEndToEnd, SaveSendsTheChangesInTabOrderAndAgainWhatFailed)
{
    EnterConfiguration();
    EXPECT_EQ(Save(), LoadText(214));
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(Count(LoadText(215)), 1);

    // The SMS field is edited before the Server field, so that the order of the commands below can
    // come from the tabs and not from the edits.
    PageEdit(kSmsPage, 1039)->setText("13800000001");
    PageEdit(kServerPage, 1074)->setText("198.51.100.9");
    // Three failures use up the three attempts of one Save; the next Save then finds a modem that
    // accepts the command.
    modem.failCommand("AT+PHONE1", 3);
    EXPECT_NE(Save(), LoadText(214));
    EXPECT_EQ(Count(LoadText(1470).arg(1)), 1);
    EXPECT_EQ(Commands(), (std::vector<std::string>{"AT+IPAD=198.51.100.9", "AT+PHONE1=13800000001",
                                                     "AT+PHONE1=13800000001", "AT+PHONE1=13800000001"}));
    modem.clearRecords();
    EXPECT_EQ(Save(), LoadText(214));
    // AT+IPAD was accepted the first time and counts as known, so it is not sent again.
    EXPECT_EQ(Commands(), std::vector<std::string>{"AT+PHONE1=13800000001"});
    EXPECT_EQ(modem.value("PHONE1"), "13800000001");
}

TEST_F(SaveEndToEnd, FactoryDefaultsBecomeTheKnownValues)
{
    EnterConfiguration();
    PageEdit(kServerPage, 1074)->setText("198.51.100.9");
    Save();
    ReadSettings();
    const int listings = Count(LoadText(224));
    boxAnswer = QMessageBox::Yes;
    Click(1019);
    // The pages take the factory values from the listing that follows the reset. Saving before it
    // arrived would compare with the old ones.
    ASSERT_TRUE(ConsoleHas(LoadText(224), listings + 1, 8000));
    modem.clearRecords();
    Save();
    EXPECT_EQ(Commands(), std::vector<std::string>{});
    EXPECT_EQ(PageEdit(kServerPage, 1074)->text().toStdString(), modem.value("IPAD"));
}

TEST_F(SaveEndToEnd, RestoreWritesOnlyWhatDiffersFromTheModem)
{
    EnterConfiguration();
    const QString path = folder.filePath("backup.cfg");
    ASSERT_TRUE(Backup(path));

    modem.clearRecords();
    Restore(path);
    // Not even a listing is requested: the file is compared with the values already read.
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(Count(LoadText(217)), 1);

    // Copied before the modem is changed, since these are the values that the backup holds.
    const std::string ip = *modem.value("IPAD"), port = *modem.value("PORT"), phone = *modem.value("PHONE1");
    modem.setValue("IPAD", "10.9.9.9");
    modem.setValue("PORT", "7777");
    modem.setValue("PHONE1", "555");
    // The values were changed behind the window's back, so they must be read again; otherwise the
    // file would still match what the window knows and nothing would be written.
    ReadSettings();
    modem.clearRecords();
    Restore(path);
    EXPECT_EQ(Commands(), (std::vector<std::string>{"AT+IPAD=" + ip, "AT+PORT=" + port, "AT+PHONE1=" + phone}));
}

// Files written by hand, with the modem's own CR LF or with plain LF line ends, restore too.
TEST_F(SaveEndToEnd, HandWrittenFilesRestore)
{
    EnterConfiguration();
    const QByteArray crlf = ListingWith("Server's Port", "6101");
    // The line ends are changed after the edit, because ListingWith looks for the CR to find the
    // end of the value. The port differs from 6101, which the modem holds after the first restore.
    const QByteArray lf = ListingWith("Server's Port", "6102").replace("\r\n", "\n");
    Restore(FileWith("crlf.cfg", crlf));
    EXPECT_EQ(Commands(), std::vector<std::string>{"AT+PORT=6101"});
    modem.clearRecords();
    Restore(FileWith("lf.cfg", lf));
    EXPECT_EQ(Commands(), std::vector<std::string>{"AT+PORT=6102"});
}

TEST_F(SaveEndToEnd, UnusableFilesSayWhy)
{
    EnterConfiguration();
    auto* path = Control<QLineEdit>(1010);

    // A folder exists but is not a file, so existence alone must not enable the button.
    path->setText(folder.path());
    EXPECT_FALSE(Control<QPushButton>(1020)->isEnabled());
    path->setText(folder.filePath("missing.cfg"));
    EXPECT_FALSE(Control<QPushButton>(1020)->isEnabled());

    // A file that goes away after it was chosen.
    const QString gone = FileWith("gone.cfg", "Server's Port: 1\r\n");
    path->setText(gone);
    ASSERT_TRUE(Control<QPushButton>(1020)->isEnabled());
    // Removed after the button was enabled, so the click itself has to notice the loss, and it
    // answers with a box instead of a console line.
    QFile::remove(gone);
    Click(1020);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes.back(), LoadText(274));

    // The length is given because the bytes contain zeros, and without it the array would end
    // after "ELF". The literal is split because "E" would otherwise be read as part of the
    // hexadecimal escape.
    const QString binary = FileWith("binary.cfg", QByteArray("\x7f" "ELF\0\x01\x02\xff\n\0\0", 11));
    path->setText(binary);
    Click(1020);
    ASSERT_TRUE(ConsoleHas(LoadText(1475).arg(binary), 1, 8000));
    // A file that cannot be read as a listing must not be reported like one that merely has
    // nothing to change.
    EXPECT_EQ(Count(LoadText(217)), 0);

    // A listing with 20 MB after it: its start is read, and the cut is said.
    const QByteArray huge = ListingWith("Server's Port", "6103") + QByteArray(20 << 20, 'z');
    const QString large = FileWith("large.cfg", huge);
    modem.clearRecords();
    Restore(large);
    EXPECT_EQ(Count(LoadText(1476).arg(large)), 1);
    // The changed port lies in the part that is read, so the cut does not keep it from being
    // restored.
    EXPECT_EQ(Commands(), std::vector<std::string>{"AT+PORT=6103"});
}

}  // namespace
