#pragma once
// The main window. For now it holds the port row, a plain console and a send line around the
// modem control; the parameter pages, the full console and the modes join it as they are built.
#include "control/consolesink.h"
#include "control/modemcontrol.h"

#include <QDialog>
#include <QHash>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace quillon {

namespace sim {
class ModemSimulator;
}

class CQuillonDlg : public QDialog, private ConsoleSink {
    Q_OBJECT
public:
    explicit CQuillonDlg(ProtocolTimes times = {}, QWidget* parent = nullptr);
    ~CQuillonDlg() override;

    // The widget of a control number (1003, 1006, 1094, ...); null when there is none.
    QWidget* control(int id) const { return controls.value(id); }
    ModemControl& modem() { return *modemControl; }

private:
    void AppendToConsole(int kind, const QByteArray& block) override;
    void BuildControls();
    void OnOpenClose();
    // The device path to open: the chosen port, or a freshly started simulated modem.
    QString PortToOpen();
    void OnSend();
    void ShowTxRx(int tx, int rx);
    void ShowErrorBox(const QString& caption, const QString& text);
    template <typename T> T* add(int id, T* widget);

    QHash<int, QWidget*> controls;
    QComboBox* portList = nullptr;
    QComboBox* baudList = nullptr;
    QPushButton* openClose = nullptr;
    QPlainTextEdit* consoleView = nullptr;
    QLineEdit* sendField = nullptr;
    QLabel* counterLabel = nullptr;
    std::unique_ptr<sim::ModemSimulator> simulatedModem;
    std::unique_ptr<ModemControl> modemControl;
};

}  // namespace quillon
