#include "app/cquillondlg.h"

#include "app/dialogseam.h"
#include "core/windowmessage.h"
#include "sim/modem_simulator.h"
#include "terminal/outputconsole.h"
#include "terminal/txrxlabel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSerialPortInfo>

#include <algorithm>
#include <system_error>

namespace quillon {

namespace {
const QString kSimulatedModem = QStringLiteral("Simulated modem");
// A newcomer opens the port and then sees the modem come up, as with real hardware.
constexpr std::chrono::milliseconds kSimulatedPowerOnDelay{1000};
const QStringList kBaudRates = {"110",   "300",   "600",    "1200",   "2400",   "4800",   "9600",   "14400",
                                "19200", "38400", "57600",  "115200", "230400", "380400", "460800", "921600"};
}

CQuillonDlg::CQuillonDlg(ProtocolTimes times, QWidget* parent)
    : QDialog(parent), modemControl(std::make_unique<ModemControl>(times))
{
    setWindowTitle(QStringLiteral("Quillon"));
    BuildControls();
    modemControl->SetConsole(outputConsole);
    modemControl->pressOpenClose = [this] { OnOpenClose(); };
    modemControl->showErrorBox = [this](const QString& caption, const QString& text) { ShowErrorBox(caption, text); };
    connect(modemControl.get(), &ModemControl::countersChanged, counterLabel,
            [this] { counterLabel->ShowTxRx(modemControl->TxCount(), modemControl->RxCount()); });
    counterLabel->ShowTxRx(0, 0);
    if (!modemControl->WorkerRunning())
        ShowErrorBox(windowTitle(), LoadText(244));
}

CQuillonDlg::~CQuillonDlg()
{
    modemControl->SetConsole(nullptr);
}

template <typename T> T* CQuillonDlg::add(int id, T* widget)
{
    controls.insert(id, widget);
    return widget;
}

void CQuillonDlg::BuildControls()
{
    auto* grid = new QGridLayout(this);
    portList = add(1003, new QComboBox(this));
    portList->setEditable(true);  // also takes a typed device path, such as a pseudo-terminal
    QStringList ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports << info.systemLocation();
    std::sort(ports.begin(), ports.end());
    portList->addItems(ports);
    portList->addItem(kSimulatedModem);
    baudList = add(1004, new QComboBox(this));
    baudList->addItems(kBaudRates);
    baudList->setCurrentText(QStringLiteral("115200"));
    openClose = add(1006, new QPushButton(tr("Open"), this));
    outputConsole = add(1094, new OutputConsole(this));
    sendField = add(1014, new QLineEdit(this));
    auto* send = add(1015, new QPushButton(tr("Send"), this));

    grid->addWidget(portList, 0, 0);
    grid->addWidget(baudList, 0, 1);
    grid->addWidget(openClose, 0, 2);
    grid->addWidget(outputConsole, 1, 0, 1, 3);
    grid->addWidget(sendField, 2, 0, 1, 2);
    grid->addWidget(send, 2, 2);
    BuildConsoleControls();
    resize(760, 520);

    connect(openClose, &QPushButton::clicked, this, &CQuillonDlg::OnOpenClose);
    connect(send, &QPushButton::clicked, this, &CQuillonDlg::OnSend);
}

void CQuillonDlg::BuildConsoleControls()
{
    displayTime = add(1263, new QCheckBox(LoadText(142), this));
    auto* autoScroll = add(1266, new QCheckBox(LoadText(145), this));
    auto* hexDisplay = add(1013, new QCheckBox(LoadText(133), this));
    counterLabel = add(1123, new TxRxLabel(this));
    auto* row = new QHBoxLayout;
    for (QWidget* widget : std::initializer_list<QWidget*>{displayTime, autoScroll, hexDisplay, counterLabel})
        row->addWidget(widget);
    // Each layout of the window has its own Clear and Save pair; both do the same.
    for (const auto& [clearId, saveId] : {std::pair{1026, 1025}, std::pair{1037, 1036}}) {
        auto* clear = add(clearId, new QPushButton(LoadText(118), this));
        auto* save = add(saveId, new QPushButton(LoadText(119), this));
        connect(clear, &QPushButton::clicked, outputConsole, &OutputConsole::Clear);
        connect(save, &QPushButton::clicked, this, &CQuillonDlg::OnSaveWindow);
        row->addWidget(clear);
        row->addWidget(save);
    }
    static_cast<QGridLayout*>(layout())->addLayout(row, 3, 0, 1, 3);

    displayTime->setChecked(true);
    autoScroll->setChecked(true);
    outputConsole->SetTimeDisplayRule(
        [this] { return modemControl->Mode() == WorkingMode::Communication && displayTime->isChecked(); });
    connect(autoScroll, &QCheckBox::toggled, outputConsole, &OutputConsole::SetAutoScroll);
    connect(hexDisplay, &QCheckBox::clicked, this, &CQuillonDlg::OnHexDisplaySwitch);
    connect(counterLabel, &TxRxLabel::doubleClicked, modemControl.get(), &ModemControl::ResetCounters);
}

void CQuillonDlg::OnHexDisplaySwitch(bool checked)
{
    modemControl->SetHexDisplay(checked);
    const QString rule(33, QLatin1Char('-'));
    modemControl->LogLine(QStringLiteral("\r\n") + LoadText(checked ? 268 : 269) + rule + QStringLiteral("\r\n"));
}

void CQuillonDlg::OnSaveWindow()
{
    const QString path = GetSaveFileName(
        {this, LoadText(119), QStringLiteral("Log Files (*.log);;All Files (*)"), QStringLiteral("log")});
    if (path.isEmpty())
        return;
    QString error;
    if (!outputConsole->SaveLog(path, &error))
        modemControl->LogLine(QStringLiteral("%1 %2: %3").arg(LoadText(213), path, error));
}

void CQuillonDlg::OnOpenClose()
{
    if (modemControl->PortIsOpen()) {
        modemControl->ClosePort();
        simulatedModem.reset();
        modemControl->LogInfo(LoadText(254));
        openClose->setText(tr("Open"));
        return;
    }
    if (!modemControl->OpenPort(PortToOpen(), baudList->currentText().toInt())) {
        simulatedModem.reset();
        modemControl->LogLine(LoadText(251));
        return;
    }
    modemControl->LogInfo(LoadText(253));
    openClose->setText(tr("Close"));
}

QString CQuillonDlg::PortToOpen()
{
    if (portList->currentText() != kSimulatedModem)
        return portList->currentText();
    try {
        simulatedModem = std::make_unique<sim::ModemSimulator>();
    } catch (const std::system_error& error) {
        qWarning("simulated modem: %s", error.what());
        return {};
    }
    simulatedModem->powerOnAfter(kSimulatedPowerOnDelay);
    return QString::fromStdString(simulatedModem->portPath());
}

void CQuillonDlg::OnSend()
{
    const QByteArray line = sendField->text().toUtf8() + "\r\n";
    modemControl->SendRaw(int(line.size()), line.constData());
}

void CQuillonDlg::ShowErrorBox(const QString& caption, const QString& text)
{
    ShowMessageBox({nullptr, caption, text, QMessageBox::Critical});
}

}  // namespace quillon
