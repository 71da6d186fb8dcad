#pragma once
// "Log to file" of communication mode: from the click on, everything the console shows also goes
// into a file, until the switch is clicked off, the port closes, the mode is left or a write
// fails. The file's size shows beside the switch while it grows.
#include <QObject>
#include <QString>
#include <QTimer>

class QCheckBox;
class QLabel;
class QWidget;

namespace quillon {

class ModemControl;
class OutputConsole;

class ConsoleLogSwitch : public QObject {
    Q_OBJECT
public:
    // The size is read this often while the log runs; a failed write shows within this time too.
    static constexpr int kRefreshMs = 250;

    ConsoleLogSwitch(QCheckBox* toggle, QLabel* size, OutputConsole& console, ModemControl& modem, QWidget* window);

    bool Running() const;
    // The switch may be turned on while the terminal is ready; a running log can always be stopped.
    void SetAvailable(bool on);
    void OnPortClosed() { Stop(1524); }
    void OnModeLeft() { Stop(1523); }
    void ApplyTexts();

private:
    void OnClicked(bool checked);
    void Start();
    QString ChooseFile();
    // Shows the line `text` (the log's last), then closes the file; a failed write is shown instead.
    void Stop(int text);
    void Refresh();
    void Refuse(const QString& text);

    QCheckBox* toggle;
    QLabel* size;
    OutputConsole& console;
    ModemControl& modem;
    QWidget* window;
    bool available = false;
    QTimer refresh;
};

}  // namespace quillon
