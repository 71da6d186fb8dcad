#include "app/cquillondlg.h"

#include "app/caboutdlg.h"
#include "app/ctabsheet.h"
#include "app/dialogseam.h"
#include "app/modecontrols.h"
#include "app/pagemirror.h"
#include "app/pagetable.h"
#include "app/portrow.h"
#include "app/qttranslation.h"
#include "app/windowtexts.h"
#include "control/jobtypes.h"
#include "pages/cdialogconfigex.h"
#include "pages/cdialogguide.h"
#include "pages/controltext.h"
#include "terminal/outputconsole.h"
#include "terminal/txrxlabel.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cstring>

namespace quillon {

namespace {

// The controls of a page, as the page's child windows were: its inputs, texts and groups. The
// scrolling around them stays usable.
void EnablePageControls(QWidget* page, bool on)
{
    for (QWidget* child : page->findChildren<QWidget*>()) {
        if (qobject_cast<QAbstractButton*>(child) || qobject_cast<QComboBox*>(child)
            || qobject_cast<QLineEdit*>(child) || qobject_cast<QAbstractSpinBox*>(child)
            || qobject_cast<QLabel*>(child) || qobject_cast<QGroupBox*>(child))
            child->setEnabled(on);
    }
}
}  // namespace

CQuillonDlg::CQuillonDlg(ProtocolTimes times, QWidget* parent)
    : QDialog(parent),
      language(SystemLanguage()),
      qtTranslation(std::make_unique<QtTranslation>()),
      modemControl(std::make_unique<ModemControl>(times, language))
{
    setWindowIcon(ApplicationIcon());
    setSizeGripEnabled(true);
    BuildControls();
    modemControl->SetConsole(outputConsole);
    modemControl->SetHost(this);
    ConnectHandlers();
    ApplyUiTexts();
    if (!modemControl->WorkerRunning())
        ShowMessageBox({this, Caption(), LoadText(244), QMessageBox::Critical});
    qobject_cast<QCheckBox*>(control(1263))->setChecked(true);
    qobject_cast<QCheckBox*>(control(1266))->setChecked(true);
    counterLabel->ShowTxRx(modemControl->TxCount(), modemControl->RxCount());
    modemControl->EnterMode(WorkingMode::Config);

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
    for (const auto& [id, mode] : radios)
        connect(qobject_cast<QRadioButton*>(control(id)), &QRadioButton::clicked, this, [this, mode = mode] { OnModeRadio(mode); });
    auto button = [this](int id) { return qobject_cast<QPushButton*>(control(id)); };
    connect(button(1031), &QPushButton::clicked, this, [this] { modem().ManualEntry(portRow->PortText()); });
    connect(button(1264), &QPushButton::clicked, this, [this] { modem().AddJob(kEnterAtJob, {}, LoadText(143)); });
    connect(button(1265), &QPushButton::clicked, this, [this] { modem().AddJob(kLeaveAtJob, {}, LoadText(144)); });
    connect(button(1018), &QPushButton::clicked, this, [this] { modem().AddJob(kListingJob, {}, LoadText(232)); });
    connect(button(1002), &QPushButton::clicked, this, &CQuillonDlg::OnReboot);
    connect(button(1128), &QPushButton::clicked, this, &CQuillonDlg::OnLanguageButton);
    connect(button(1015), &QPushButton::clicked, this, &CQuillonDlg::OnSend);
    // Each layout of the window has its own Clear and Save pair; both do the same.
    for (int id : {1026, 1037})
        connect(button(id), &QPushButton::clicked, outputConsole, &OutputConsole::Clear);
    for (int id : {1025, 1036})
        connect(button(id), &QPushButton::clicked, this, &CQuillonDlg::OnSaveWindow);
    connect(settingsPath, &QLineEdit::textChanged, this, &CQuillonDlg::CheckConfigPath);
    connect(firmwarePath, &QLineEdit::textChanged, this, &CQuillonDlg::CheckFirmwarePath);
    qApp->installEventFilter(this);

    outputConsole->SetTimeDisplayRule(
        [this] { return modem().Mode() == WorkingMode::Communication && displayTime->isChecked(); });
    connect(qobject_cast<QCheckBox*>(control(1266)), &QCheckBox::toggled, outputConsole, &OutputConsole::SetAutoScroll);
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
    if (auto* guide = qobject_cast<CDialogGuide*>(Page(CDialogGuide::kTemplate))) {
        connect(guide, &CDialogGuide::jobReady, this,
                [this](int type, const QByteArray& command, const QString& label) { modem().AddJob(type, command, label); });
        connect(guide, &CDialogGuide::clockRefused, this,
                [this](const QString& text) { ShowMessageBox({this, Caption(), text, QMessageBox::Warning}); });
    }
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
    SetThreadLanguage(language);
    qtTranslation->Apply(language);
    // The button always names the other language.
    SetControlText(control(1128), LoadText(language == Language::English ? 99 : 98));
    setWindowTitle(Caption() + QLatin1Char('-') + QLatin1String(kVersionMark));
    const bool entered = modem().Entered();
    for (const ControlText& entry : WindowTexts()) {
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
    for (const PageEntry& entry : ParameterPages())
        tabs->SetPageTitle(entry.templateId, LoadText(entry.titleText));
    for (CDialogConfigEx* page : pages)
        page->ApplyLanguage();
}

void CQuillonDlg::OnLanguageButton()
{
    language = language == Language::English ? Language::Chinese : Language::English;
    ApplyUiTexts();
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
    control(1031)->setEnabled(!modem().Entered() && modem().PortIsOpen());
    ApplyUiTexts();
    SetControlsEnabled({1002, 1017, 1018, 1019, 1010, 1016, 1021, 1028, 1102, 1027, 1024, 1023}, on);
    if (on)
        CheckConfigPath();
    else
        control(1020)->setEnabled(false);
    for (CDialogConfigEx* page : pages) {
        EnablePageControls(page, on);
        page->OnControlsEnabled(on);
    }
}

void CQuillonDlg::SetCommunicationReady(bool on)
{
    SetControlsEnabled({1002, 1264, 1265, 1009, 1022, 1033, 1013, 1011, 1012, 1014, 1015}, on);
    ApplyUiTexts();
}

void CQuillonDlg::ArrangeMode(WorkingMode mode)
{
    for (WorkingMode each : kWorkingModes) {
        for (int id : ModeControls(each))
            control(id)->hide();
    }
    PlaceControls(mode);
    for (int id : ModeControls(mode))
        control(id)->show();
    const int radio = mode == WorkingMode::Config ? 1029 : mode == WorkingMode::Communication ? 1001 : 1008;
    qobject_cast<QRadioButton*>(control(radio))->setChecked(true);
    if (mode == WorkingMode::Upgrade)
        CheckFirmwarePath();
}

void CQuillonDlg::SetGpsPageSelectable(bool selectable)
{
    tabs->SetSelectable(kGpsPageTemplate, selectable);
}

void CQuillonDlg::ShowDeviceConfig(QByteArrayView listing)
{
    for (CDialogConfigEx* page : pages)
        page->ShowDeviceConfig(listing);
}

void CQuillonDlg::ShowErrorBox(const QString& caption, const QString& text)
{
    ShowMessageBox({this, caption, text, QMessageBox::Critical});
}

// Restore needs a settings file and a device whose settings were read.
bool CQuillonDlg::CheckConfigPath()
{
    const bool acceptable = QFileInfo(settingsPath->text()).isFile();
    control(1020)->setEnabled(acceptable && modem().Entered() && modem().Mode() == WorkingMode::Config);
    return acceptable;
}

bool CQuillonDlg::CheckFirmwarePath()
{
    const bool acceptable = QFileInfo(firmwarePath->text()).isFile();
    control(1111)->setEnabled(acceptable);
    return acceptable;
}

void CQuillonDlg::OnModeRadio(WorkingMode mode)
{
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
        const bool opened = !path.isEmpty() && modem().OpenPort(path, portRow->BaudRate());
        portRow->SetOpen(opened);
        if (opened) {
            modem().LogLine(LoadText(253) + QLatin1Char('(') + portText + QLatin1Char(')'));
            ApplyUiTexts();
        } else {
            portRow->ForgetSimulatedModem();
            modem().LogLine(LoadText(251) + QLatin1Char('(') + portText + QStringLiteral(")!"));
            ApplyUiTexts();
            const QString detail = path.isEmpty() ? QString() : OpenErrorDetail(path);
            ShowMessageBox({this, Caption(), detail.isEmpty() ? LoadText(252) : LoadText(252) + QLatin1Char('\n') + detail,
                            QMessageBox::Warning});
        }
    }
    modem().EnterMode(modem().Mode());
}

void CQuillonDlg::ClosePortAndReport()
{
    modem().ClosePort();
    portRow->ForgetSimulatedModem();
    modem().LogLine(LoadText(254) + QLatin1Char('(') + portRow->PortText() + QStringLiteral(")!"));
    portRow->SetOpen(false);
    ApplyUiTexts();
}

// Why the port could not be opened and what to do about it.
QString CQuillonDlg::OpenErrorDetail(const QString& path)
{
    const PortOpenFailure failure = modem().Port().LastOpenError();
    switch (failure.reason) {
    case PortOpenError::None:
        return {};
    case PortOpenError::NotFound:
        return LoadText(1451).arg(path);
    case PortOpenError::PermissionDenied:
        return LoadText(1452).arg(path);
    case PortOpenError::Busy:
        return LoadText(1453).arg(path);
    case PortOpenError::NoWakeups:
    case PortOpenError::Other:
        break;
    }
    return LoadText(1454).arg(path, QString::fromLocal8Bit(std::strerror(failure.error)));
}

void CQuillonDlg::ClosePortAfterFault()
{
    if (!modem().PortIsOpen())
        return;
    ClosePortAndReport();
    modem().EnterMode(modem().Mode());
}

void CQuillonDlg::OnDeviceChange(int text)
{
    modem().LogLine(LoadText(text));
}

void CQuillonDlg::OnSend()
{
    const QByteArray line = sendField->text().toUtf8() + "\r\n";
    modem().SendRaw(int(line.size()), line.constData());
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
    if (path.isEmpty())
        return;
    QString error;
    if (!outputConsole->SaveLog(path, &error))
        modem().LogLine(QStringLiteral("%1 %2: %3").arg(LoadText(213), path, error));
}

}  // namespace quillon
