/*
 * Builds the main window and carries everything between its controls, the modem control and the
 * parameter pages. Clicks become queued jobs or direct calls for port, mode and upgrade. In the
 * other direction the window registers as the modem control's host and offers it methods that
 * arrange a mode, enable controls, pass a listing to the pages and collect their changes. Controls
 * and texts are both found by number, and the texts that depend on state are set again by
 * ApplyUiTexts after a state change. Button states are worked out afresh from file, port and mode,
 * not remembered.
 */
#include "app/cquillondlg.h"

#include "app/caboutdlg.h"
#include "app/consolelogswitch.h"
#include "app/ctabsheet.h"
#include "app/dialogseam.h"
#include "app/modecontrols.h"
#include "app/pagemirror.h"
#include "app/pagetable.h"
#include "app/portrow.h"
#include "app/qttranslation.h"
#include "app/windowtexts.h"
#include "control/job.h"
#include "control/jobtypes.h"
#include "pages/cdialogconfigex.h"
#include "settings/devicesettings.h"
#include "pages/cdialogguide.h"
#include "pages/controltext.h"
#include "terminal/filesendrow.h"
#include "terminal/outputconsole.h"
#include "terminal/progressshown.h"
#include "terminal/sendpanel.h"
#include "terminal/txrxlabel.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <algorithm>
#include <array>

namespace quillon {

namespace {

// The controls of a page, as the page's child windows were: its inputs, texts and groups. The
// scrolling around them stays usable.
void EnablePageControls(QWidget* page, bool on)
{
    for (QWidget* child : page->findChildren<QWidget*>()) {
        // QAbstractButton covers push buttons, check boxes and radio buttons. Scroll bars and
        // plain containers match none of these types; disabling a container would disable
        // everything inside it.
        if (qobject_cast<QAbstractButton*>(child) || qobject_cast<QComboBox*>(child)
            || qobject_cast<QLineEdit*>(child) || qobject_cast<QAbstractSpinBox*>(child)
            || qobject_cast<QLabel*>(child) || qobject_cast<QGroupBox*>(child))
            child->setEnabled(on);
    }
}

// Settles the layouts of `widget` and its children now, innermost first, so that its minimum size
// follows the texts just set: a new text otherwise reaches it one posted request per level of nesting.
void SettleLayouts(QWidget* widget)
{
    // The children go first because a layout works out its minimum from theirs. A child that is a
    // window of its own takes no part in this widget's layout and is skipped.
    for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow())
            SettleLayouts(child);
    }
    if (QLayout* layout = widget->layout())
        layout->activate();
}
}  // namespace

CQuillonDlg::CQuillonDlg(ProtocolTimes times, QWidget* parent)
    : QDialog(parent),
      language(SystemLanguage()),
      qtTranslation(std::make_unique<QtTranslation>()),
      modemControl(std::make_unique<ModemControl>(deviceSettings, times, language))
{
    setWindowIcon(ApplicationIcon());
    setSizeGripEnabled(true);
    BuildControls();
    modemControl->SetConsole(outputConsole);
    modemControl->SetHost(this);
    // Also creates sendPanel, logSwitch and fileSendRow. ApplyUiTexts and ArrangeMode use
    // logSwitch without a null check, so neither may run before this.
    ConnectHandlers();
    ApplyUiTexts();
    // A worker that does not run is reported, but the window still comes up.
    if (!modemControl->WorkerRunning())
        ShowMessageBox({this, Caption(), LoadText(244), QMessageBox::Critical});
    qobject_cast<QCheckBox*>(control(1263))->setChecked(true);
    // Ticked after ConnectHandlers on purpose: the box is connected through toggled, so the change
    // from unticked to ticked also turns on the console's auto-scroll.
    qobject_cast<QCheckBox*>(control(1266))->setChecked(true);
    counterLabel->ShowTxRx(modemControl->TxCount(), modemControl->RxCount());
    // Comes after the handlers and texts are in place, since entering a mode can call back into
    // this window as the host.
    modemControl->EnterMode(WorkingMode::Config);

    // Each side is raised on its own where the layout needs more: a wanted 700 by 600 with a
    // minimum of 650 by 640 gives 700 by 640.
    resize(QSize(DialogUnitsX(474), DialogUnitsY(376)).expandedTo(minimumSizeHint()));
}

CQuillonDlg::~CQuillonDlg()
{
    // The modem control shuts down first, while every widget it may still reach exists: nothing
    // it does afterwards comes back here.
    portRow->disconnect(this);
    modemControl->SetConsole(nullptr);
    modemControl->SetHost(nullptr);
    modemControl.reset();
}

void CQuillonDlg::ConnectHandlers()
{
    connect(portRow, &PortRow::openCloseClicked, this, &CQuillonDlg::OnOpenClose);
    connect(portRow, &PortRow::deviceAdded, this, [this] { OnDeviceChange(281); });
    connect(portRow, &PortRow::deviceRemoved, this, [this] { OnDeviceChange(280); });
    const std::pair<int, WorkingMode> radios[] = {
        {1029, WorkingMode::Config}, {1001, WorkingMode::Communication}, {1008, WorkingMode::Upgrade}};
    // Connected to clicked, which setChecked does not emit, so ArrangeMode can tick a mode's radio
    // button without entering the mode a second time.
    for (const auto& [id, mode] : radios)
        connect(qobject_cast<QRadioButton*>(control(id)), &QRadioButton::clicked, this, [this, mode = mode] { OnModeRadio(mode); });
    auto button = [this](int id) { return qobject_cast<QPushButton*>(control(id)); };
    connect(button(1031), &QPushButton::clicked, this, [this] { modem().ManualEntry(portRow->PortText()); });
    connect(button(1264), &QPushButton::clicked, this, [this] { modem().AddJob(kEnterAtJob, {}, LoadText(143)); });
    connect(button(1265), &QPushButton::clicked, this, [this] { modem().AddJob(kLeaveAtJob, {}, LoadText(144)); });
    ConnectDeviceButtons();
    connect(button(1128), &QPushButton::clicked, this, &CQuillonDlg::OnLanguageButton);
    auto checkBox = [this](int id) { return qobject_cast<QCheckBox*>(control(id)); };
    sendPanel = new SendPanel(modem(), *outputConsole,
                              {sendField, checkBox(1012), checkBox(1011), checkBox(1009), qobject_cast<QLineEdit*>(control(1022))},
                              [this](const QString& text) { ShowMessageBox({this, Caption(), text, QMessageBox::Warning}); },
                              this);
    connect(button(1015), &QPushButton::clicked, sendPanel, &SendPanel::Send);
    logSwitch = new ConsoleLogSwitch(checkBox(1520), qobject_cast<QLabel*>(control(1521)), *outputConsole, modem(), this);
    connect(checkBox(1012), &QCheckBox::clicked, sendPanel, &SendPanel::OnHexSwitch);
    connect(checkBox(1009), &QCheckBox::clicked, sendPanel, &SendPanel::OnTimedSwitch);
    fileSendRow = new FileSendRow(
        modem(),
        {button(1540), qobject_cast<QSpinBox*>(control(1542)), qobject_cast<QProgressBar*>(control(1543)), button(1544)},
        {control(1015), control(1009), control(1022), control(1264), control(1265)},
        [this] { return GetOpenFileName({this, LoadText(1553), QStringLiteral("All Files (*)"), QString()}); },
        [this](const QString& text) { ShowMessageBox({this, Caption(), text, QMessageBox::Warning}); }, this);
    connect(button(1110), &QPushButton::clicked, this, &CQuillonDlg::BrowseFirmwareFile);
    connect(button(1111), &QPushButton::clicked, this, &CQuillonDlg::OnUpgradeButton);
    // Each layout of the window has its own Clear and Save pair; both do the same.
    for (int id : {1026, 1037})
        connect(button(id), &QPushButton::clicked, outputConsole, &OutputConsole::Clear);
    for (int id : {1025, 1036})
        connect(button(id), &QPushButton::clicked, this, &CQuillonDlg::OnSaveWindow);
    // textChanged comes for typed text and for text set by code alike, so the Restore and Upgrade
    // buttons follow the path however it gets into the field.
    connect(settingsPath, &QLineEdit::textChanged, this, &CQuillonDlg::CheckConfigPath);
    connect(firmwarePath, &QLineEdit::textChanged, this, &CQuillonDlg::CheckFirmwarePath);
    // Installed on the application, the filter sees the events of every object in the GUI thread,
    // not only of this window's controls. Qt drops it when the window is destroyed.
    qApp->installEventFilter(this);

    // A rule instead of a stored flag: mode and box are read whenever the console asks, so neither
    // a change of mode nor a click has to be passed on.
    outputConsole->SetTimeDisplayRule(
        [this] { return modem().Mode() == WorkingMode::Communication && displayTime->isChecked(); });
    connect(qobject_cast<QCheckBox*>(control(1266)), &QCheckBox::toggled, outputConsole, &OutputConsole::SetAutoScroll);
    // Unlike auto-scroll above, this listens to clicked: the handler also writes a line to the
    // console, which should appear only when the user switches.
    connect(qobject_cast<QCheckBox*>(control(1013)), &QCheckBox::clicked, this, &CQuillonDlg::OnHexDisplaySwitch);
    connect(counterLabel, &TxRxLabel::doubleClicked, modemControl.get(), &ModemControl::ResetCounters);
    connect(modemControl.get(), &ModemControl::countersChanged, counterLabel,
            [this] { counterLabel->ShowTxRx(modem().TxCount(), modem().RxCount()); });
    ConnectPages();
}

// The pages reach each other and the modem through the window, which owns them all.
void CQuillonDlg::ConnectPages()
{
    new PageMirror([this](int templateId) { return Page(templateId); }, this);
    // The cast gives null for a page that is absent as well as for one of another class; the
    // guide's signals are then left unconnected.
    if (auto* guide = qobject_cast<CDialogGuide*>(Page(CDialogGuide::kTemplate))) {
        connect(guide, &CDialogGuide::jobReady, this,
                [this](int type, const QByteArray& command, const QString& label) { modem().AddJob(type, command, label); });
        connect(guide, &CDialogGuide::clockRefused, this,
                [this](const QString& text) { ShowMessageBox({this, Caption(), text, QMessageBox::Warning}); });
    }
}

// Each device button queues a fixed sequence of jobs: the job type and the string of its label
// (0: none).
void CQuillonDlg::ConnectDeviceButtons()
{
    const auto onClick = [this](int id, auto handler) {
        connect(qobject_cast<QPushButton*>(control(id)), &QPushButton::clicked, this, handler);
    };
    onClick(1018, [this] { QueueJobs({{kListingJob, 232}}); });
    onClick(1017, [this] { modem().SaveConfig(); });
    onClick(1019, [this] { OnFactory(); });
    onClick(1028, [this] { QueueJobs({{101, 0}, {108, 257}, {98, 258}, {99, 259}, {97, 260}, {100, 0}}); });
    onClick(1102, [this] { QueueJobs({{106, 261}}); });
    onClick(1027, [this] { QueueJobs({{105, 262}}); });
    onClick(1024, [this] { QueueJobs({{99, 263}}); });
    onClick(1023, [this] { QueueJobs({{104, 264}}); });
    onClick(1002, [this] { OnReboot(); });
    onClick(1021, [this] { OnBackup(); });
    onClick(1020, [this] { OnRestore(); });
    onClick(1016, [this] { BrowseSettingsFile(); });
}

void CQuillonDlg::QueueJobs(std::initializer_list<std::pair<int, int>> jobs)
{
    // Jobs are queued in the order of the braces. Button 1028, for example, queues 101, 108, 98,
    // 99, 97 and 100; the first and the last have label 0 and go in with an empty string instead
    // of a loaded text.
    for (const auto& [type, label] : jobs)
        modem().AddJob(type, {}, label != 0 ? LoadText(label) : QString());
}

// The backup asks for its file every time; the path field belongs to Restore.
void CQuillonDlg::OnBackup()
{
    const QString path = GetSaveFileName({this, LoadText(125), QStringLiteral("Config Files (*.cfg);;All Files (*)"),
                                          QStringLiteral("cfg"), QStringLiteral("vexomet.cfg")});
    // An empty path means the dialog was cancelled. The job's byte argument, which holds a command
    // in jobs from the guide page, carries the path here, encoded as the system encodes file
    // names.
    if (!path.isEmpty())
        modem().AddJob(kBackupJob, QFile::encodeName(path), LoadText(273));
}

void CQuillonDlg::OnRestore()
{
    // Checked again at the click, because the file can vanish without the path text changing, and
    // then no textChanged would have updated the button.
    if (!CheckConfigPath()) {
        ShowMessageBox({this, Caption(), LoadText(274), QMessageBox::Warning});
        return;
    }
    modem().AddJob(kRestoreJob, QFile::encodeName(settingsPath->text()), LoadText(275));
}

// One click would erase every setting of the modem; Enter and Escape both keep them.
void CQuillonDlg::OnFactory()
{
    if (ShowMessageBox({this, Caption(), LoadText(1424), QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
                        QMessageBox::No})
        != QMessageBox::Yes)
        return;
    // The listing is queued behind the reset, so that it is read from the settings the reset
    // leaves.
    QueueJobs({{96, 255}, {kListingJob, 256}});
}

// In communication mode the device is first asked back to its commands, so that the restart does
// not go over the transparent link as data.
void CQuillonDlg::OnReboot()
{
    if (modem().Mode() == WorkingMode::Communication)
        modem().AddJob(kEnterAtJob, {}, LoadText(143));
    modem().AddJob(kRestartJob, {}, LoadText(267));
}

QString CQuillonDlg::Caption() const
{
    return LoadText(117);
}

void CQuillonDlg::ApplyUiTexts()
{
    // Must come before the first LoadText, which picks its language by this setting. It covers
    // only the calling thread; the worker is told through a job in OnLanguageButton.
    SetThreadLanguage(language);
    qtTranslation->Apply(language);
    // The button always names the other language.
    SetControlText(control(1128), LoadText(language == Language::English ? 99 : 98));
    setWindowTitle(Caption() + QLatin1Char('-') + QLatin1String(kVersionMark));
    const bool entered = modem().Entered();
    for (const ControlText& entry : WindowTexts()) {
        // kStateText marks a control whose text depends on the state. 1031 and 1111 choose between
        // two texts by whether the modem has been entered, and the port row sets its own. A
        // further control given this mark keeps its old text until a branch is added for it.
        if (entry.text != kStateText)
            SetControlText(control(entry.control), LoadText(entry.text));
        else if (entry.control == 1031)
            SetControlText(control(1031), LoadText(entered ? 109 : 110));
        else if (entry.control == 1111)
            SetControlText(control(1111), LoadText(entered ? 174 : 175));
        else if (entry.control == 1125)
            portRow->ApplyTexts();
    }
    // Fields without a label of their own.
    outputConsole->setAccessibleName(LoadText(139));
    tabs->setAccessibleName(LoadText(140));
    settingsPath->setAccessibleName(LoadText(1420));
    control(1112)->setAccessibleName(LoadText(1421));
    control(1543)->setAccessibleName(LoadText(1543));
    for (const PageEntry& entry : ParameterPages())
        tabs->SetPageTitle(entry.templateId, LoadText(entry.titleText));
    logSwitch->ApplyTexts();
    for (CDialogConfigEx* page : pages)
        page->ApplyLanguage();
}

void CQuillonDlg::OnLanguageButton()
{
    // Chinese texts need taller buttons, so the window may grow for them; it returns on the way back.
    const QSize chosen = size() == sizeAfterSwitch ? sizeBeforeSwitch : size();
    language = language == Language::English ? Language::Chinese : Language::English;
    ApplyUiTexts();
    // Has to run before minimumSize() is read below, which would otherwise still belong to the
    // texts of the other language.
    SettleLayouts(this);
    // Say the window is 600 by 400 and the new texts need a height of 430. It grows to 600 by 430,
    // and both sizes are remembered. If it still has that size at the next switch, 600 by 400 is
    // taken as the chosen size and comes back once the minimum allows it. If the user has resized
    // it in between, the current size counts as chosen instead.
    if (const QSize target = chosen.expandedTo(minimumSize()); target != size())
        resize(target);  // a maximized window keeps the size it was given
    sizeBeforeSwitch = chosen;
    sizeAfterSwitch = size();
    modem().SetLanguage(language);
    // The worker takes the language when it reaches this job, so the lines of the jobs before it
    // stay in the language they were started in.
    modem().AddJob(kLanguageJob, {}, {});
}

void CQuillonDlg::SetControlsEnabled(std::initializer_list<int> ids, bool on)
{
    for (int id : ids)
        control(id)->setEnabled(on);
}

void CQuillonDlg::SetConfigReady(bool on)
{
    // Manual entry goes by its own condition, not by `on`: it is offered while the port is open
    // and the modem has not been entered.
    control(1031)->setEnabled(!modem().Entered() && modem().PortIsOpen());
    ApplyUiTexts();
    // Restore's button 1020 is left out of this list because it also needs an existing file;
    // CheckConfigPath decides on it below.
    SetControlsEnabled({1002, 1017, 1018, 1019, 1010, 1016, 1021, 1028, 1102, 1027, 1024, 1023}, on);
    if (on)
        CheckConfigPath();
    else
        control(1020)->setEnabled(false);
    for (CDialogConfigEx* page : pages) {
        EnablePageControls(page, on);
        // Comes after the blanket switch, so that what the page does to its own controls here is
        // not overwritten.
        page->OnControlsEnabled(on);
    }
}

void CQuillonDlg::SetCommunicationReady(bool on)
{
    // Some of these controls, such as 1015 and 1009, are also handed to the file send row. They
    // are set here first, so whatever SetReady does to them has the last word.
    SetControlsEnabled({1002, 1264, 1265, 1009, 1022, 1033, 1013, 1011, 1012, 1014, 1015, 1541}, on);
    fileSendRow->SetReady(on);
    logSwitch->SetAvailable(on);
    ApplyUiTexts();
}

void CQuillonDlg::ArrangeMode(WorkingMode mode)
{
    // Entering communication mode again, as OnOpenClose does with the current mode, does not end a
    // running log by this path.
    if (mode != WorkingMode::Communication)
        logSwitch->OnModeLeft();
    // All modes are hidden before one is shown. A control listed for two modes would vanish if
    // another mode's hiding came after its showing.
    for (WorkingMode each : kWorkingModes) {
        for (int id : ModeControls(each))
            control(id)->hide();
    }
    PlaceControls(mode);
    for (int id : ModeControls(mode))
        control(id)->show();
    const int radio = mode == WorkingMode::Config ? 1029 : mode == WorkingMode::Communication ? 1001 : 1008;
    qobject_cast<QRadioButton*>(control(radio))->setChecked(true);
    OrderFocus(mode, radio);
    // File and port may have changed while another mode was shown, so the Upgrade button is judged
    // afresh.
    if (mode == WorkingMode::Upgrade)
        CheckFirmwarePath();
}

void CQuillonDlg::SetGpsPageSelectable(bool selectable)
{
    tabs->SetSelectable(kGpsPageTemplate, selectable);
}

// The view owns no bytes: a page that needs any of the listing after this call has to copy it.
void CQuillonDlg::ShowDeviceConfig(QByteArrayView listing)
{
    for (CDialogConfigEx* page : pages)
        page->ShowDeviceConfig(listing);
}

void CQuillonDlg::LoadConfigText(QByteArrayView text)
{
    for (CDialogConfigEx* page : pages)
        page->LoadConfigText(text);
}

void CQuillonDlg::CollectChanges(std::vector<Job>& jobs)
{
    // Every page writes into the same records in turn.
    constexpr int kCapacity = 32;
    // The array is not cleared between pages, and the insert below copies out of it. A page must
    // therefore fill every field of each record it counts, or values of the page before it remain.
    std::array<Job, kCapacity> changes;
    for (CDialogConfigEx* page : pages) {
        // Starts at 0 for each page, so a page that reports nothing adds nothing. The clamp below
        // keeps the copy inside the array: a count of 40 would take 32 records, a negative one
        // none.
        int count = 0;
        page->CollectChanges(changes.data(), kCapacity, &count);
        jobs.insert(jobs.end(), changes.begin(), changes.begin() + std::clamp(count, 0, kCapacity));
    }
}

void CQuillonDlg::ShowErrorBox(const QString& caption, const QString& text)
{
    ShowMessageBox({this, caption, text, QMessageBox::Critical});
}

// Restore needs a settings file and a device whose settings were read.
bool CQuillonDlg::CheckConfigPath()
{
    const bool acceptable = QFileInfo(settingsPath->text()).isFile();
    // The button needs more than the return value tells: the result speaks of the file alone,
    // while the button also wants an entered modem and configuration mode.
    control(1020)->setEnabled(acceptable && modem().Entered() && modem().Mode() == WorkingMode::Config);
    return acceptable;
}

bool CQuillonDlg::CheckFirmwarePath()
{
    const QString path = firmwarePath->text();
    const QFileInfo file(path);
    // An empty image would be "uploaded" without a single frame.
    const bool acceptable = file.isFile() && file.size() > 0
                            && HasFirmwareName(path)
                            && modem().PortIsOpen();
    // Stop is never refused, whatever became of the file or the port.
    control(1111)->setEnabled(acceptable || modem().UpgradeRunning());
    return acceptable;
}

// Upgrade, or Stop while a transfer runs. A second Upgrade before the first has started is ignored.
void CQuillonDlg::OnUpgradeButton()
{
    // Asked first, since one button serves both purposes and a file that vanished during the
    // transfer must not keep it from being stopped.
    if (modem().UpgradeRunning()) {
        modem().StopUpgrade();
        return;
    }
    // Checks the file and port as they are now; the button's state may date from the last change
    // of the path.
    if (!CheckFirmwarePath()) {
        ShowMessageBox({this, Caption(), LoadText(276), QMessageBox::Warning});
        return;
    }
    modem().RequestUpgrade(firmwarePath->text());
}

void CQuillonDlg::SetUpgradeReady(bool on)
{
    // The simulated modem came up long before the knocking; its loader listens only at power-on.
    if (on)
        portRow->RepowerSimulatedModem();
    // The path and its browse button are locked while `on` holds. The Upgrade button is left to
    // CheckFirmwarePath, which also keeps it usable for Stop.
    firmwarePath->setEnabled(!on);
    control(1110)->setEnabled(!on);
    ApplyUiTexts();
    CheckFirmwarePath();
}

void CQuillonDlg::ShowUpgradeProgress(qint64 acknowledged, qint64 frames)
{
    ShowProgress(qobject_cast<QProgressBar*>(control(1112)), acknowledged, frames);
}

void CQuillonDlg::OnModeRadio(WorkingMode mode)
{
    // A click on the radio button already ticked emits clicked too; without this test it would
    // enter the current mode again.
    if (modem().Mode() != mode)
        modem().EnterMode(mode);
}

void CQuillonDlg::OnOpenClose()
{
    if (modem().PortIsOpen()) {
        ClosePortAndReport();
    } else {
        const QString portText = portRow->PortText();
        const QString path = portRow->DevicePathToOpen();
        // An empty path counts as a failed open without trying the port. The message below then
        // has no detail line, because there is no path to explain.
        const bool opened = !path.isEmpty() && modem().OpenPort(path, portRow->BaudRate(), portRow->Framing());
        portRow->SetOpen(opened);
        if (opened) {
            modem().LogLine(LoadText(253) + QLatin1Char('(') + portText + QLatin1Char(')'));
            ApplyUiTexts();
        } else {
            // Gives up any simulated modem the row holds, as a close does, so that a failed
            // attempt leaves none behind.
            portRow->ForgetSimulatedModem();
            modem().LogLine(LoadText(251) + QLatin1Char('(') + portText + QStringLiteral(")!"));
            ApplyUiTexts();
            const QString detail = path.isEmpty() ? QString() : modem().OpenFailureText(path);
            ShowMessageBox({this, Caption(), detail.isEmpty() ? LoadText(252) : LoadText(252) + QLatin1Char('\n') + detail,
                            QMessageBox::Warning});
        }
    }
    // Runs after opening, closing and a failed open alike: the mode stays the same but is entered
    // afresh for the port's new state.
    modem().EnterMode(modem().Mode());
}

void CQuillonDlg::ClosePortAndReport()
{
    modem().ClosePort();
    // Only after ClosePort, so that a simulated modem is not taken away from under an open port.
    portRow->ForgetSimulatedModem();
    modem().LogLine(LoadText(254) + QLatin1Char('(') + portRow->PortText() + QStringLiteral(")!"));
    // Follows the line about the closed port, so a running log still receives that line before
    // Stop writes its own last one.
    logSwitch->OnPortClosed();
    portRow->SetOpen(false);
    ApplyUiTexts();
}

void CQuillonDlg::ClosePortAfterFault()
{
    // The port may already be closed when a fault is reported, for instance by the user or an
    // earlier fault. Without this test the closing would be reported twice.
    if (!modem().PortIsOpen())
        return;
    ClosePortAndReport();
    modem().EnterMode(modem().Mode());
}

void CQuillonDlg::OnDeviceChange(int text)
{
    modem().LogLine(LoadText(text));
}

void CQuillonDlg::OnHexDisplaySwitch(bool checked)
{
    modem().SetHexDisplay(checked);
    const QString rule(33, QLatin1Char('-'));
    modem().LogLine(QStringLiteral("\r\n") + LoadText(checked ? 268 : 269) + rule + QStringLiteral("\r\n"));
}

void CQuillonDlg::OnSaveWindow()
{
    const QString path = GetSaveFileName(
        {this, LoadText(119), QStringLiteral("Log Files (*.log);;All Files (*)"), QStringLiteral("log")});
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    QString error;
    // Success is silent. The line about a failure goes to the console after the attempt, with the
    // path and the reason, so a later save includes it.
    if (!outputConsole->SaveLog(path, &error))
        modem().LogLine(QStringLiteral("%1 %2: %3").arg(LoadText(213), path, error));
}

}  // namespace quillon
