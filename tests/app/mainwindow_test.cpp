// The main window's controls, modes, language switch, keys, file dialogs and closing.
#include "app/ctabsheet.h"
#include "app/modecontrols.h"
#include "support/ptypair.h"
#include "support/qtprinters.h"
#include "windowfixture.h"

#include <QAccessible>
#include <QFile>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>

#include <set>
#include <tuple>

using namespace quillon;
using namespace quillon::test;
using namespace std::chrono_literals;

namespace {

// Every control of the window's template, the port row's included.
constexpr int kTemplateControls[] = {
    1017, 1018, 1019, 1264, 1265, 1037, 1036, 1112, 1007, 1016, 1020, 1021, 1034, 1028, 1102, 1027, 1011, 1024, 1006,
    1012, 1025, 1092, 1093, 1125, 1001, 1002, 1003, 1030, 1126, 1127, 1004, 1005, 1009, 1010, 1033, 1013, 1014, 1022,
    1023, 1026, 1091, 1029, 1031, 1124, 1094, 1015, 1008, 1039, 1110, 1111, 1113, 1123, 1128, 1263, 1266};

// The name a screen reader gives the field: its own, or (for a list, whose name is its text on
// this platform) the label that names it.
QString AccessibleName(QWidget* widget)
{
    // Qt hands back null for a widget it has no accessible interface for. The empty name returned
    // then fails the caller's comparison instead of crashing the test.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    if (!accessible)
        return {};
    if (widget->inherits("QComboBox")) {
        // The first label related to the list gives the name. A list that no label points to
        // yields an empty string, so a lost buddy shows up as a mismatch.
        for (const auto& [label, relation] : accessible->relations(QAccessible::Label))
            return label->text(QAccessible::Name);
        return {};
    }
    return accessible->text(QAccessible::Name);
}

// The key click is delivered at once, but what it sets off may be queued. The events are run here
// so that a check straight after the call sees the result.
void PressEnter(QWidget* widget)
{
    QTest::keyClick(widget, Qt::Key_Return);
    QCoreApplication::processEvents();
}

TEST_F(WindowTest, EveryTemplateControlByItsNumber)
{
    // The assertion on null ends the test at the first missing number, because the line after it
    // dereferences the widget. A wrong object name only fails and lets the loop go on.
    for (int id : kTemplateControls) {
        QWidget* widget = window.control(id);
        ASSERT_NE(widget, nullptr) << id;
        EXPECT_EQ(widget->objectName(), QString::number(id));
    }
    const std::pair<int, const char*> fields[] = {
        {1014, "Send:"}, {1022, "MS/Time"}, {1039, "Path:"}, {1010, "Settings file"}, {1094, "Output"},
        {1003, "Serial NO."}, {1520, "Log to file"}, {1521, "Log size"}, {1540, "Send file"},
        {1542, "Line delay (ms):"}, {1543, "File sending progress"}, {1544, "Cancel"},
    };
    for (const auto& [id, name] : fields)
        EXPECT_EQ(AccessibleName(window.control(id)), name) << id;
}

TEST_F(WindowTest, EachModeShowsExactlyItsControls)
{
    window.show();
    // Written out here rather than taken from the window's own table, so that a slip there shows.
    const std::set<int> config = {1031, 1007, 1092, 1017, 1018, 1019, 1010, 1016, 1020,
                                  1021, 1028, 1102, 1026, 1025, 1027, 1024, 1023, 1091};
    const std::set<int> communication = {1037, 1036, 1264, 1265, 1015, 1009, 1022, 1033, 1034, 1263, 1266,
                                         1013, 1012, 1011, 1014, 1520, 1521, 1540, 1541, 1542, 1543, 1544};
    const std::set<int> upgrade = {1039, 1110, 1111, 1112, 1113, 1026, 1025};
    // The union lets each mode be checked for what it hides as well as for what it shows. 1039,
    // for instance, is only in the upgrade set, so it must be invisible in the other two modes.
    // 1025 and 1026 belong to both configuration and upgrade and must show in both.
    std::set<int> modeControls = config;
    modeControls.insert(communication.begin(), communication.end());
    modeControls.insert(upgrade.begin(), upgrade.end());
    // Configuration stands last on purpose: the click on 1029 after the loop relies on that mode
    // being the one already chosen. The tuples hold references, so the three sets must outlive
    // them.
    const std::tuple<int, WorkingMode, const std::set<int>&> radios[] = {
        {1001, WorkingMode::Communication, communication}, {1008, WorkingMode::Upgrade, upgrade},
        {1029, WorkingMode::Config, config}};
    for (const auto& [radio, mode, shown] : radios) {
        Control<QRadioButton>(radio)->click();
        EXPECT_EQ(window.modem().Mode(), mode);
        EXPECT_TRUE(Control<QRadioButton>(radio)->isChecked());
        for (int id : modeControls)
            EXPECT_EQ(window.control(id)->isVisible(), shown.count(id) == 1) << "control " << id << " mode " << radio;
        // Every mode keeps the console and the language button.
        EXPECT_TRUE(window.control(1094)->isVisible());
        EXPECT_TRUE(window.control(1128)->isVisible());
    }

    // The radio of the mode already chosen changes nothing.
    const QString before = Console();
    // A second run of the mode change would be noticed by any line it added to the console, so the
    // text is compared as a whole.
    Control<QRadioButton>(1029)->click();
    EXPECT_EQ(Console(), before);
}

TEST_F(WindowTest, LanguageButtonSwitchesTheWindowAndTheWorker)
{
    EXPECT_EQ(window.windowTitle(), "Kestrun Industrial IP Modem Config Tool-v2.0(1426)-(QLN1425)");
    EXPECT_EQ(Control<QPushButton>(1128)->text(), "中文");
    EXPECT_EQ(window.tabSheet().TabBar()->tabText(0), "Guide");

    // The port is opened before the switch so that button 1006 is in its Close state. Its new text
    // then shows that a caption depending on state is translated too, not just reset to Open.
    test::PtyPair device;
    EnterCommunicationMode();
    Open(device.slavePath());
    Control<QPushButton>(1128)->click();
    EXPECT_EQ(window.UiLanguage(), Language::Chinese);
    EXPECT_EQ(window.windowTitle(), "Kestrun工业Vexomet配置工具-v2.0(1426)-(QLN1425)");
    EXPECT_EQ(Control<QPushButton>(1128)->text(), "English");
    EXPECT_EQ(Control<QPushButton>(1006)->text(), "关闭");
    QStringList titles;
    for (int i = 0; i < window.tabSheet().PageCount(); ++i)
        titles << window.tabSheet().TabBar()->tabText(i);
    EXPECT_EQ(titles, QStringList({"快捷配置", "服务器", "基本", "高级", "短信", "IO设置", "GPS"}));
    // Qt's own buttons follow.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), "是(&Y)");

    // The worker speaks the new language from job 116 on: job 0's line comes in Chinese.
    window.modem().AddJob(0, {}, {});
    // The line is written by the worker in its own time, so the test polls for up to three seconds
    // instead of reading the console once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Console().contains("配置已经保存!"); }, 3000));

    // Going back must also take Qt's own translation away: translate returns its source text when
    // no translator knows it, hence the plain "&Yes".
    Control<QPushButton>(1128)->click();
    EXPECT_EQ(Control<QPushButton>(1128)->text(), "中文");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), "&Yes");
}

TEST_F(WindowTest, EnterNeverClosesAndSendsOnlyInAnEnteredTerminal)
{
    window.show();
    test::PtyPair device;
    // The text is in place from the start, so that an Enter accepted too early would have
    // something to send.
    Control<QLineEdit>(1014)->setText("AT");

    // Configuration mode: Enter presses no button, not even the focused Open button.
    PressEnter(Control<QPushButton>(1006));
    // Enter goes to the window itself too, since a key that no field handles ends up there and a
    // dialog may answer it with its default button.
    PressEnter(&window);
    EXPECT_FALSE(window.modem().PortIsOpen());
    EXPECT_FALSE(Console().contains(">>> Open serial port"));
    EXPECT_TRUE(window.isVisible());

    // Communication mode before the mode is reached: nothing is sent.
    EnterCommunicationMode();
    PressEnter(&window);

    Open(device.slavePath());
    // Opening the port is not enough: the send button becoming enabled is the sign that the mode
    // has been reached. Pressing Enter before that would test the refusal again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.control(1015)->isEnabled(); }, 3000));
    PressEnter(Control<QLineEdit>(1014));
    EXPECT_EQ(device.read(2, 2000ms), "AT");
    EXPECT_TRUE(window.isVisible());
}

TEST_F(WindowTest, FirmwarePathDoubleClickTakesOnlyBinFiles)
{
    Control<QRadioButton>(1008)->click();
    auto* path = Control<QLineEdit>(1039);
    path->setText("kept");
    QString chosen;
    std::vector<FileDialogRequest> requests;
    // The answerer captures by reference, so each later assignment to chosen decides what the next
    // dialog returns. Both variables must live as long as dialogs can open in this test.
    SetFileDialogAnswerer([&](FileDialogKind kind, const FileDialogRequest& request) {
        EXPECT_EQ(kind, FileDialogKind::Open);
        requests.push_back(request);
        return chosen;
    });

    // A file of the wrong type can still be picked through the All Files filter, so the extension
    // is checked after the dialog: one error box, and the old path stays.
    chosen = "/tmp/images/fw.txt";
    QTest::mouseDClick(path, Qt::LeftButton);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "File Format Error");
    EXPECT_EQ(path->text(), "kept");

    // The upper-case extension must pass, which shows that the comparison ignores case.
    chosen = "/tmp/images/fw.BIN";
    QTest::mouseDClick(path, Qt::LeftButton);
    EXPECT_EQ(path->text(), chosen);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].nameFilters, "Bin Files (*.bin);;All Files (*)");
    // The single box is the one from the .txt file; the accepted file added none.
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(WindowTest, SettingsPathDoubleClickOffersSettingsFilesOnlyWhenReady)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("modem.cfg");
    // Opening for writing creates an empty file, so that the path offered later really exists.
    QFile(file).open(QIODevice::WriteOnly);
    std::vector<FileDialogRequest> requests;
    SetFileDialogAnswerer([&](FileDialogKind, const FileDialogRequest& request) {
        requests.push_back(request);
        return file;
    });

    // Before the device's settings were read the field is disabled and takes no clicks.
    QTest::mouseDClick(Control<QLineEdit>(1010), Qt::LeftButton);
    EXPECT_TRUE(requests.empty());
    // A valid path alone must not enable 1020 while the device is not ready. The field is then
    // cleared, so that the path found after the next double click can only have come from the
    // dialog.
    Control<QLineEdit>(1010)->setText(file);
    EXPECT_FALSE(window.control(1020)->isEnabled());
    Control<QLineEdit>(1010)->clear();

    // Setting the ready state directly replaces a whole handshake with a device, which this test
    // does not need.
    window.modem().SetReady(WorkingMode::Config, true);
    QTest::mouseDClick(Control<QLineEdit>(1010), Qt::LeftButton);
    EXPECT_EQ(Control<QLineEdit>(1010)->text(), file);
    EXPECT_TRUE(window.control(1020)->isEnabled());
    // The count covers both double clicks, so it also confirms that the one on the disabled field
    // opened no dialog.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].nameFilters, "Config Files (*.cfg);;All Files (*)");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(WindowTest, F1ShowsTheAboutBox)
{
    window.show();
    // The key is sent to the console, not to the window, to show that F1 works from a child
    // control. The box must not block, or the checks below would not be reached.
    QTest::keyClick(window.control(1094), Qt::Key_F1);
    ASSERT_NE(window.AboutBox(), nullptr);
    EXPECT_TRUE(window.AboutBox()->isVisible());
    EXPECT_EQ(window.AboutBox()->windowTitle(), "Quillon");
    window.AboutBox()->accept();
}

TEST_F(WindowTest, ClosingWhileParametersAreWrittenAsksFirst)
{
    window.show();
    window.reject();
    EXPECT_FALSE(window.isVisible()) << "nothing pending: closes at once";
    EXPECT_TRUE(boxes.empty());

    // The first reject hid the window, so it has to be shown again before its visibility can say
    // anything about the second.
    window.show();
    test::PtyPair device;  // never answers, so the write stays pending
    EnterCommunicationMode();
    Open(device.slavePath());
    window.modem().AddJob(1, "AT+GPSTRAN=1\r\n", "Set GPS");
    // Both conditions are needed: the write must count as pending, and its bytes must have reached
    // the device. The close is then tried while a reply is outstanding, not before the job has
    // started.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.modem().WritesPending() && !device.readAvailable().isEmpty(); }, 3000));

    // The answer must be set before reject, which asks the question and acts on the reply before
    // it returns.
    boxAnswer = QMessageBox::No;
    window.reject();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_TRUE(window.isVisible());

    boxAnswer = QMessageBox::Yes;
    window.reject();
    EXPECT_FALSE(window.isVisible());
}

// Nothing the user chose survives the run: the next start takes the system's language again.
TEST_F(WindowTest, LanguageIsNotKeptForTheNextStart)
{
    Control<QPushButton>(1128)->click();
    // This guards the last check: had the click left the system's language in place, a language
    // that was wrongly kept could not be told from a fresh start.
    EXPECT_NE(window.UiLanguage(), SystemLanguage());
    window.reject();

    // A second window built in the same process plays the next start, after the first has been
    // closed.
    CQuillonDlg next;
    EXPECT_EQ(next.UiLanguage(), SystemLanguage());
}

}  // namespace
