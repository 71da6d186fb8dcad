#pragma once
// The main window. For now it holds the port row, the output console and a send line around the
// modem control; the parameter pages and the modes join it as they are built.
#include "control/modemcontrol.h"

#include <QDialog>
#include <QHash>

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace quillon {

namespace sim {
class ModemSimulator;
}
class OutputConsole;
class TxRxLabel;

class CQuillonDlg : public QDialog {
    Q_OBJECT
public:
    explicit CQuillonDlg(ProtocolTimes times = {}, QWidget* parent = nullptr);
    ~CQuillonDlg() override;

    // The widget of a control number (1003, 1006, 1094, ...); null when there is none.
    QWidget* control(int id) const { return controls.value(id); }
    ModemControl& modem() { return *modemControl; }
    OutputConsole& console() { return *outputConsole; }

private:
    void BuildControls();
    void BuildConsoleControls();
    void OnOpenClose();
    // The device path to open: the chosen port, or a freshly started simulated modem.
    QString PortToOpen();
    void OnSend();
    void OnHexDisplaySwitch(bool checked);
    void OnSaveWindow();
    void ShowErrorBox(const QString& caption, const QString& text);
    template <typename T> T* add(int id, T* widget);

    QHash<int, QWidget*> controls;
    QComboBox* portList = nullptr;
    QComboBox* baudList = nullptr;
    QPushButton* openClose = nullptr;
    OutputConsole* outputConsole = nullptr;
    QCheckBox* displayTime = nullptr;
    QLineEdit* sendField = nullptr;
    TxRxLabel* counterLabel = nullptr;
    std::unique_ptr<sim::ModemSimulator> simulatedModem;
    std::unique_ptr<ModemControl> modemControl;
};

}  // namespace quillon
