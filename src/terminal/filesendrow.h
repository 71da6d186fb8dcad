#pragma once
// The send line's file row: Send file, the delay after each line end, the progress and Cancel.
// While a file goes out, the controls that would send something else in between are locked.
#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QProgressBar;
class QPushButton;
class QSpinBox;
class QWidget;

namespace quillon {

class ModemControl;

class FileSendRow : public QObject {
    Q_OBJECT
public:
    struct Controls {
        QPushButton* sendFile;  // 1540
        QSpinBox* lineDelay;    // 1542, milliseconds after each line end; 0: at line rate
        QProgressBar* progress; // 1543
        QPushButton* cancel;    // 1544
    };
    // The file to send, empty when the user cancelled the choice.
    using FileChooser = std::function<QString()>;
    using BoxShower = std::function<void(const QString& text)>;

    FileSendRow(ModemControl& modem, Controls controls, std::vector<QWidget*> lockedWhileSending,
                FileChooser chooseFile, BoxShower showBox, QObject* parent = nullptr);

    void SendFile();
    void Cancel();
    // The terminal became usable or not (the mode's ready switch).
    void SetReady(bool on);

private:
    void OnRunningChanged(bool running);

    ModemControl& modem;
    Controls controls;
    std::vector<QWidget*> locked;
    FileChooser chooseFile;
    BoxShower showBox;
};

}  // namespace quillon
