#include "app/portrow.h"

#include "control/framingtext.h"
#include "resources/loadtext.h"
#include "serial/portwatcher.h"
#include "sim/modem_simulator.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <chrono>
#include <system_error>

namespace quillon {

namespace {

const QString kSimulatedModem = QStringLiteral("Simulated modem");
// A newcomer opens the port and then sees the modem come up, as with real hardware.
constexpr std::chrono::milliseconds kSimulatedPowerOnDelay{1000};
const QStringList kBaudRates = {"110",   "300",   "600",    "1200",   "2400",   "4800",   "9600",   "14400",
                                "19200", "38400", "57600",  "115200", "230400", "380400", "460800", "921600"};
const QString kDefaultBaudRate = QStringLiteral("115200");
// The texts of the parity list's items, in the order of Parity.
constexpr int kParityTexts[] = {1503, 1504, 1505, 1506, 1507};
constexpr int kNoneText = 1503;

// Each list's label: {label, list, text of the label}.
struct LabelledList {
    int label;
    int list;
    int text;
};
constexpr LabelledList kLabelledLists[] = {{1030, 1003, 112},          {1126, 1004, 113},
                                           {1500, 1501, kDataBitsText}, {1127, 1005, kParityText},
                                           {1502, 1503, kStopBitsText}, {1504, 1505, kFlowControlText}};

PortLister& InstalledLister()
{
    static PortLister lister;
    return lister;
}

}  // namespace

void SetPortLister(PortLister lister)
{
    InstalledLister() = std::move(lister);
}

PortRow::PortRow(QWidget* parent) : QGroupBox(parent)
{
    BuildControls();
    FillPortList();
    baudList->setCurrentText(kDefaultBaudRate);
    ApplyTexts();
}

PortRow::~PortRow() = default;

template <typename T> T* PortRow::add(int id, T* widget)
{
    widget->setObjectName(QString::number(id));
    controls.insert(id, widget);
    return widget;
}

void PortRow::BuildControls()
{
    add(1125, this);
    portList = add(1003, new QComboBox(this));
    portList->setEditable(true);  // also takes a typed device path, such as a pseudo-terminal
    // A typed path stays a path to open, not a new entry after "Simulated modem".
    portList->setInsertPolicy(QComboBox::NoInsert);
    baudList = add(1004, new QComboBox(this));
    baudList->addItems(kBaudRates);
    BuildFramingLists();
    openClose = add(1006, new QPushButton(this));
    // As the window's own buttons: an auto-default button is drawn as the default one for good,
    // which looks just like the focus mark.
    openClose->setAutoDefault(false);

    // Two lines: the port and its speed, then the framing and the button, each label before its
    // list. Created in this order, the controls are visited by Tab in it too.
    auto* lines = new QVBoxLayout(this);
    auto* portLine = new QHBoxLayout;
    auto* framingLine = new QHBoxLayout;
    lines->addLayout(portLine);
    lines->addLayout(framingLine);
    for (const LabelledList& each : kLabelledLists) {
        auto* list = static_cast<QComboBox*>(controls.value(each.list));
        auto* label = add(each.label, new QLabel(this));
        label->setBuddy(list);
        QHBoxLayout* line = list == portList || list == baudList ? portLine : framingLine;
        line->addWidget(label);
        line->addWidget(list, list == portList ? 1 : 0);
    }
    portList->setMinimumContentsLength(16);
    framingLine->addStretch(1);
    framingLine->addWidget(openClose);

    connect(openClose, &QPushButton::clicked, this, &PortRow::openCloseClicked);
    auto* watcher = new PortWatcher(this);
    connect(watcher, &PortWatcher::deviceAdded, this, &PortRow::deviceAdded);
    connect(watcher, &PortWatcher::deviceRemoved, this, &PortRow::deviceRemoved);
}

// Item texts in words are set by ApplyTexts; each item's data is its value.
void PortRow::BuildFramingLists()
{
    dataBitsList = add(1501, new QComboBox(this));
    for (int bits : {8, 7})
        dataBitsList->addItem(QString::number(bits), bits);
    parityList = add(1005, new QComboBox(this));
    for (Parity parity : kParities)
        parityList->addItem(QString(), int(parity));
    stopBitsList = add(1503, new QComboBox(this));
    for (int bits : {1, 2})
        stopBitsList->addItem(QString::number(bits), bits);
    flowList = add(1505, new QComboBox(this));
    for (FlowControl flow : kFlows)
        flowList->addItem(QLatin1String(FlowName(flow)), int(flow));
}

void PortRow::FillPortList()
{
    const PortLister& lister = InstalledLister();
    std::vector<PortListEntry> ports = lister ? lister() : ListSerialPorts();
    SortByName(ports);
    portList->clear();
    for (const PortListEntry& port : ports)
        portList->addItem(port.name, port.devicePath);
    portList->addItem(kSimulatedModem);
}

QString PortRow::PortText() const
{
    return portList->currentText();
}

QString PortRow::DevicePathToOpen()
{
    const QString text = PortText().trimmed();
    const int index = portList->findText(text);
    if (text.isEmpty() || index < 0)
        return text;
    if (text != kSimulatedModem)
        return portList->itemData(index).toString();
    simulatedModem.reset();
    try {
        simulatedModem = std::make_unique<sim::ModemSimulator>();
    } catch (const std::system_error& error) {
        qWarning("simulated modem: %s", error.what());
        return {};
    }
    simulatedModem->powerOnAfter(kSimulatedPowerOnDelay);
    return QString::fromStdString(simulatedModem->portPath());
}

void PortRow::ForgetSimulatedModem()
{
    simulatedModem.reset();
}

void PortRow::RepowerSimulatedModem()
{
    if (!simulatedModem)
        return;
    simulatedModem->powerOff();
    simulatedModem->powerOnAfter(kSimulatedPowerOnDelay);
}

int PortRow::BaudRate() const
{
    return baudList->currentText().toInt();
}

LineFraming PortRow::Framing() const
{
    LineFraming framing;
    framing.dataBits = dataBitsList->currentData().toInt();
    framing.parity = Parity(parityList->currentData().toInt());
    framing.stopBits = stopBitsList->currentData().toInt();
    framing.flow = FlowControl(flowList->currentData().toInt());
    return framing;
}

void PortRow::SetOpen(bool open)
{
    portOpen = open;
    for (QComboBox* list : {portList, baudList, dataBitsList, parityList, stopBitsList, flowList})
        list->setEnabled(!open);
    openClose->setText(LoadText(portOpen ? 116 : 115));
}

void PortRow::ApplyTexts()
{
    setTitle(LoadText(111));
    for (const LabelledList& each : kLabelledLists) {
        auto* label = static_cast<QLabel*>(controls.value(each.label));
        label->setText(LoadText(each.text));
        label->buddy()->setAccessibleName(label->text());
    }
    for (int item = 0; item < parityList->count(); ++item)
        parityList->setItemText(item, LoadText(kParityTexts[item]));
    flowList->setItemText(0, LoadText(kNoneText));
    openClose->setText(LoadText(portOpen ? 116 : 115));
}

}  // namespace quillon
