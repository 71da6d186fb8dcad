#include "app/cquillondlg.h"

#include "app/dialogseam.h"
#include "app/windowmessage.h"
#include "sim/modem_simulator.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSerialPortInfo>
#include <QStringDecoder>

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
    modemControl->SetConsole(this);
    modemControl->pressOpenClose = [this] { OnOpenClose(); };
    modemControl->showErrorBox = [this](const QString& caption, const QString& text) { ShowErrorBox(caption, text); };
    connect(modemControl.get(), &ModemControl::countersChanged, this, &CQuillonDlg::ShowTxRx);
    ShowTxRx(0, 0);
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
    consoleView = add(1094, new QPlainTextEdit(this));
    consoleView->setReadOnly(true);
    consoleView->setFont(QFont(QStringLiteral("Monospace")));
    sendField = add(1014, new QLineEdit(this));
    auto* send = add(1015, new QPushButton(tr("Send"), this));
    counterLabel = add(1123, new QLabel(this));

    grid->addWidget(portList, 0, 0);
    grid->addWidget(baudList, 0, 1);
    grid->addWidget(openClose, 0, 2);
    grid->addWidget(consoleView, 1, 0, 1, 3);
    grid->addWidget(sendField, 2, 0, 1, 2);
    grid->addWidget(send, 2, 2);
    grid->addWidget(counterLabel, 3, 0, 1, 3);
    resize(720, 480);

    connect(openClose, &QPushButton::clicked, this, &CQuillonDlg::OnOpenClose);
    connect(send, &QPushButton::clicked, this, &CQuillonDlg::OnSend);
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

void CQuillonDlg::ShowTxRx(int tx, int rx)
{
    counterLabel->setText(QStringLiteral("Tx: %1, Rx: %2").arg(tx).arg(rx));
}

void CQuillonDlg::ShowErrorBox(const QString& caption, const QString& text)
{
    ShowMessageBox({nullptr, caption, text, QMessageBox::Critical});
}

void CQuillonDlg::AppendToConsole(int kind, const QByteArray& block)
{
    // A plain stand-in until the full console arrives.
    QString text;
    if (kind == WM_CONSOLE_TEXT || kind == WM_CONSOLE_STATUS)
        text = QString::fromUtf8(block.left(block.size() - 1)) + QLatin1Char('\n');
    else if (kind == WM_CONSOLE_HEX)
        text = QString::fromLatin1(block.toHex(' ')) + QLatin1Char('\n');
    else
        text = QStringDecoder("GB18030")(QByteArray(block).replace('\0', ' '));
    consoleView->moveCursor(QTextCursor::End);
    consoleView->insertPlainText(QString(text).remove(QLatin1Char('\r')));
    consoleView->moveCursor(QTextCursor::End);
}

}  // namespace quillon
