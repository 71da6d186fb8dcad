#pragma once
// Every message box (and later every file dialog) goes through here, so tests can answer them.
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
};

// Shows the box modally and returns the button pressed.
QMessageBox::StandardButton ShowMessageBox(const MessageBoxRequest& request);

// Tests install an answerer; an empty function restores the real boxes.
using MessageBoxAnswerer = std::function<QMessageBox::StandardButton(const MessageBoxRequest&)>;
void SetMessageBoxAnswerer(MessageBoxAnswerer answerer);

}  // namespace quillon
