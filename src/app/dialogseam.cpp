#include "app/dialogseam.h"

namespace quillon {

namespace {
MessageBoxAnswerer& Answerer()
{
    static MessageBoxAnswerer answerer;
    return answerer;
}
}  // namespace

QMessageBox::StandardButton ShowMessageBox(const MessageBoxRequest& request)
{
    if (Answerer())
        return Answerer()(request);
    QMessageBox box(request.icon, request.caption, request.text, QMessageBox::Ok, request.parent);
    return QMessageBox::StandardButton(box.exec());
}

void SetMessageBoxAnswerer(MessageBoxAnswerer answerer)
{
    Answerer() = std::move(answerer);
}

}  // namespace quillon
