/*
 * Sends each message box and file dialog request to an installed answerer, or to a real modal Qt
 * dialog when there is none. The two answerers are function-local statics, empty until a setter
 * fills them. They are tested afresh on every call, so a change takes effect from the next
 * request.
 */
#include "app/dialogseam.h"

#include <QFileDialog>

namespace quillon {

namespace {
// Returned by reference, so the setter assigns to the very object that ShowMessageBox tests.
MessageBoxAnswerer& Answerer()
{
    static MessageBoxAnswerer answerer;
    return answerer;
}

FileDialogAnswerer& FileAnswerer()
{
    static FileDialogAnswerer answerer;
    return answerer;
}

QString RunFileDialog(FileDialogKind kind, const FileDialogRequest& request)
{
    if (FileAnswerer())
        return FileAnswerer()(kind, request);
    QFileDialog dialog(request.parent, request.caption, QString(), request.nameFilters);
    dialog.setAcceptMode(kind == FileDialogKind::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // AnyFile lets a save name a file that does not exist yet; ExistingFile limits an open to one
    // that does.
    dialog.setFileMode(kind == FileDialogKind::Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.defaultName.isEmpty())
        dialog.selectFile(request.defaultName);
    // Cancelling gives an empty string, the callers' only sign that nothing was chosen.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}
}  // namespace

QMessageBox::StandardButton ShowMessageBox(const MessageBoxRequest& request)
{
    if (Answerer())
        return Answerer()(request);
    QMessageBox box(request.icon, request.caption, request.text, request.buttons, request.parent);
    if (request.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(request.defaultButton);
    return QMessageBox::StandardButton(box.exec());
}

void SetMessageBoxAnswerer(MessageBoxAnswerer answerer)
{
    Answerer() = std::move(answerer);
}

QString GetSaveFileName(const FileDialogRequest& request)
{
    return RunFileDialog(FileDialogKind::Save, request);
}

QString GetOpenFileName(const FileDialogRequest& request)
{
    return RunFileDialog(FileDialogKind::Open, request);
}

void SetFileDialogAnswerer(FileDialogAnswerer answerer)
{
    FileAnswerer() = std::move(answerer);
}

}  // namespace quillon
