#include "pages/cdialogconfigex.h"

#include "pages/pagescrollarea.h"
#include "resources/loadtext.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QThread>
#include <QVBoxLayout>

#include <atomic>

namespace quillon {

CDialogConfigEx::CDialogConfigEx(DeviceSettings& store, QWidget* parent) : QWidget(parent), settings(store)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scroller = new PageScrollArea(this);
    body = new QWidget;
    scroller->setWidget(body);
    layout->addWidget(scroller);
}

void CDialogConfigEx::LoadConfigText(QByteArrayView) {}

void CDialogConfigEx::ShowDeviceConfig(QByteArrayView) {}

void CDialogConfigEx::CollectChanges(Job*, int, int*) {}

void CDialogConfigEx::ApplyLanguage() {}

void CDialogConfigEx::OnControlsEnabled(bool) {}

bool CDialogConfigEx::OnPageThread(const std::function<void()>& operation)
{
    if (thread() == QThread::currentThread()) {
        operation();
        return true;
    }
    if (!uiRunner) {
        qWarning("page operation from another thread without a way to the UI thread");
        return false;
    }
    // The runner also answers true for an action that was dropped unrun, so the action says itself.
    std::atomic<bool> ran{false};
    uiRunner([&] {
        operation();
        ran = true;
    });
    return ran;
}

void CDialogConfigEx::SetControlTexts(std::span<const StaticText> texts)
{
    for (const StaticText& entry : texts) {
        QWidget* widget = control(entry.control);
        const QString text = LoadText(entry.text);
        if (auto* label = qobject_cast<QLabel*>(widget))
            label->setText(text);
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
            group->setTitle(text);
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            button->setText(text);
    }
}

void CDialogConfigEx::keyPressEvent(QKeyEvent* event)
{
    // Enter inside a page does nothing; it must not reach the window, which would close.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace quillon
