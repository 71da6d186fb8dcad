#include "app/portrow.h"

#include "resources/loadtext.h"
#include "serial/portwatcher.h"
#include "sim/modem_simulator.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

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
    parityList = add(1005, new QComboBox(this));
    parityList->addItem(QStringLiteral("None"));  // the port is always opened without parity
    openClose = add(1006, new QPushButton(this));
    // As the window's own buttons: an auto-default button is drawn as the default one for good,
    // which looks just like the focus mark.
    openClose->setAutoDefault(false);

    // One row, as the window's top line: each label before its list, the button last.
    auto* row = new QHBoxLayout(this);
    const std::pair<int, QComboBox*> fields[] = {{1030, portList}, {1126, baudList}, {1127, parityList}};
    for (const auto& [labelId, list] : fields) {
        auto* label = add(labelId, new QLabel(this));
        label->setBuddy(list);
        row->addWidget(label);
        row->addWidget(list, list == portList ? 1 : 0);
    }
    portList->setMinimumContentsLength(16);
    row->addWidget(openClose);

    connect(openClose, &QPushButton::clicked, this, &PortRow::openCloseClicked);
    auto* watcher = new PortWatcher(this);
    connect(watcher, &PortWatcher::deviceAdded, this, &PortRow::deviceAdded);
    connect(watcher, &PortWatcher::deviceRemoved, this, &PortRow::deviceRemoved);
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

void PortRow::SetOpen(bool open)
{
    portOpen = open;
    for (QComboBox* list : {portList, baudList, parityList})
        list->setEnabled(!open);
    openClose->setText(LoadText(portOpen ? 116 : 115));
}

void PortRow::ApplyTexts()
{
    setTitle(LoadText(111));
    for (const auto& [labelId, textId] : {std::pair{1030, 112}, std::pair{1126, 113}, std::pair{1127, 114}}) {
        auto* label = static_cast<QLabel*>(controls.value(labelId));
        label->setText(LoadText(textId));
        label->buddy()->setAccessibleName(label->text());
    }
    openClose->setText(LoadText(portOpen ? 116 : 115));
}

}  // namespace quillon
