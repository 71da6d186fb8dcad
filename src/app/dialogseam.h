#pragma once
// Every message box and file dialog goes through here, so tests can answer them.
#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

namespace quillon {

struct MessageBoxRequest {
    QWidget* parent;
    QString caption;
    QString text;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    // What Enter answers; NoButton leaves the choice to the box.
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Shows the box modally and returns the button pressed (Escape answers No or Cancel when offered).
QMessageBox::StandardButton ShowMessageBox(const MessageBoxRequest& request);

// Tests install an answerer; an empty function restores the real boxes.
using MessageBoxAnswerer = std::function<QMessageBox::StandardButton(const MessageBoxRequest&)>;
void SetMessageBoxAnswerer(MessageBoxAnswerer answerer);

struct FileDialogRequest {
    QWidget* parent;
    QString caption;
    QString nameFilters;    // Qt form: "Log Files (*.log);;All Files (*)"
    QString defaultSuffix;  // added when the user types a name without one
    QString defaultName = {};  // the file name offered at first
};

// The path the user chose, or empty when the dialog was cancelled. The save dialog asks before
// overwriting an existing file.
QString GetSaveFileName(const FileDialogRequest& request);
QString GetOpenFileName(const FileDialogRequest& request);

enum class FileDialogKind { Open, Save };
using FileDialogAnswerer = std::function<QString(FileDialogKind, const FileDialogRequest&)>;
void SetFileDialogAnswerer(FileDialogAnswerer answerer);

}  // namespace quillon
