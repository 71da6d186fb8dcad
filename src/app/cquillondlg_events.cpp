// The main window's keyboard and mouse filtering, its file dialogs, the About box and closing.
#include "app/caboutdlg.h"
#include "app/cquillondlg.h"
#include "app/dialogseam.h"
#include "upgrade/firmwaretransfer.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace quillon {

namespace {
const QString kFormatError = QStringLiteral("File Format Error");

bool IsEnter(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}
}  // namespace

bool CQuillonDlg::eventFilter(QObject* watched, QEvent* event)
{
    // A disabled field takes no clicks: its dialog must not open behind the mode's back.
    if (event->type() == QEvent::MouseButtonDblClick && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->isEnabled()) {
        if (watched == firmwarePath) {
            BrowseFirmwareFile();
            return true;
        }
        if (watched == settingsPath) {
            BrowseSettingsFile();
            return true;
        }
    }
    // Every key of the window passes here first, whichever control has the focus.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if ((widget == this || isAncestorOf(widget)) && OnKeyPress(widget, static_cast<QKeyEvent*>(event)))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// True when the key is used up here.
bool CQuillonDlg::OnKeyPress(QWidget*, QKeyEvent* event)
{
    if (IsEnter(event)) {
        // Enter never presses a default button, so it never closes the window; in a terminal
        // that has reached its mode it sends the line.
        if (modem().Mode() == WorkingMode::Communication && modem().Entered())
            QMetaObject::invokeMethod(qobject_cast<QPushButton*>(control(1015)), &QPushButton::click, Qt::QueuedConnection);
        return true;
    }
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        ShowAbout();
        return true;
    }
    return false;
}

void CQuillonDlg::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.addAction(LoadText(101), this, &CQuillonDlg::ShowAbout);
    menu.exec(event->globalPos());
}

void CQuillonDlg::ShowAbout()
{
    if (aboutBox) {
        aboutBox->raise();
        aboutBox->activateWindow();
        return;
    }
    aboutBox = new CAboutDlg(this);
    aboutBox->setAttribute(Qt::WA_DeleteOnClose);
    aboutBox->open();
}

void CQuillonDlg::BrowseFirmwareFile()
{
    const QString path = GetOpenFileName({this, LoadText(123), QStringLiteral("Bin Files (*.bin);;All Files (*)"),
                                          QStringLiteral("bin")});
    if (path.isEmpty())
        return;
    if (!HasFirmwareName(path)) {
        ShowMessageBox({this, Caption(), kFormatError, QMessageBox::Warning});
        return;
    }
    firmwarePath->setText(path);
}

void CQuillonDlg::BrowseSettingsFile()
{
    const QString path = GetOpenFileName({this, LoadText(123), QStringLiteral("Config Files (*.cfg);;All Files (*)"),
                                          QStringLiteral("cfg")});
    if (path.isEmpty())
        return;
    settingsPath->setText(path);
}

bool CQuillonDlg::ConfirmClose()
{
    const int question = UpgradeRunning() ? 1423 : modem().WritesPending() ? 1422 : 0;
    if (question == 0)
        return true;
    return ShowMessageBox({this, Caption(), LoadText(question), QMessageBox::Question,
                           QMessageBox::Yes | QMessageBox::No})
           == QMessageBox::Yes;
}

void CQuillonDlg::reject()
{
    if (!ConfirmClose())
        return;
    QDialog::reject();
}

}  // namespace quillon
