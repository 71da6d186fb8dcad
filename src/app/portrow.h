#pragma once
// The "Serial Parameters" row of the main window: port and baud rate, the framing (data bits,
// parity, stop bits, flow control) and the Open/Close button. It chooses what to open; the window
// does the opening.
#include "serial/lineframing.h"
#include "serial/portlist.h"

#include <QGroupBox>
#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QPushButton;

namespace quillon {

namespace sim {
class ModemSimulator;
}

// Where the port list comes from. Tests install their own; an empty function restores the
// machine's ports.
using PortLister = std::function<std::vector<PortListEntry>()>;
void SetPortLister(PortLister lister);

class PortRow : public QGroupBox {  // control 1125
    Q_OBJECT
public:
    explicit PortRow(QWidget* parent = nullptr);
    ~PortRow() override;

    // 1125 (the row itself), 1030, 1003, 1126, 1004, 1127, 1005, 1006, and the framing's labels and
    // lists 1500 to 1505; null for other numbers.
    QWidget* control(int id) const { return controls.value(id); }
    QString PortText() const;
    // A listed port's device path, a typed path as typed, or the pseudo-terminal of a freshly
    // started simulated modem (powering on about a second later); empty when nothing is usable.
    QString DevicePathToOpen();
    // Stops the simulated modem started for an opening, after a close or a failed open.
    void ForgetSimulatedModem();
    // Switches the simulated modem off and on again about a second later, as a user does once the
    // tool knocks for the firmware loader. Nothing when no simulated modem is open.
    void RepowerSimulatedModem();
    int BaudRate() const;
    // As chosen; 8N1 without flow control at every start.
    LineFraming Framing() const;
    // Open: the lists are locked and the button reads "Close".
    void SetOpen(bool open);
    bool IsOpen() const { return portOpen; }
    // The row's texts in the calling thread's language.
    void ApplyTexts();

signals:
    void openCloseClicked();
    void deviceAdded(QString devnode);
    void deviceRemoved(QString devnode);

private:
    void BuildControls();
    void BuildFramingLists();
    void FillPortList();
    template <typename T> T* add(int id, T* widget);

    QHash<int, QWidget*> controls;
    QComboBox* portList = nullptr;
    QComboBox* baudList = nullptr;
    QComboBox* dataBitsList = nullptr;
    QComboBox* parityList = nullptr;
    QComboBox* stopBitsList = nullptr;
    QComboBox* flowList = nullptr;
    QPushButton* openClose = nullptr;
    bool portOpen = false;
    std::unique_ptr<sim::ModemSimulator> simulatedModem;
};

}  // namespace quillon
