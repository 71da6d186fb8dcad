#include "pages/cdialogconfigex.h"

#include "pages/controltext.h"
#include "pages/pagescrollarea.h"
#include "resources/loadtext.h"

#include <QAbstractButton>
#include <QComboBox>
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

void CDialogConfigEx::LoadConfigText(QByteArrayView text)
{
    OnPageThread([&] { FillFromBackup(text); });
}

void CDialogConfigEx::ShowDeviceConfig(QByteArrayView text)
{
    OnPageThread([&] { FillFromDevice(text); });
}

void CDialogConfigEx::CollectChanges(Job* jobs, int capacity, int* count)
{
    if (!jobs || !count)
        return;
    OnPageThread([&] { ChangesToJobs(jobs, capacity, count); });
}

void CDialogConfigEx::ApplyLanguage()
{
    OnPageThread([&] { RelabelControls(); });
}

void CDialogConfigEx::OnControlsEnabled(bool enabled)
{
    OnPageThread([&] { AfterControlsEnabled(enabled); });
}

void CDialogConfigEx::FillFromBackup(QByteArrayView) {}

void CDialogConfigEx::FillFromDevice(QByteArrayView) {}

void CDialogConfigEx::ChangesToJobs(Job*, int, int*) {}

void CDialogConfigEx::RelabelControls() {}

void CDialogConfigEx::AfterControlsEnabled(bool) {}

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

void CDialogConfigEx::Register(int id, QWidget* widget)
{
    controls.insert(id, widget);
    widget->setObjectName(QString::number(id));  // what UI automation and the tests find it by
    if (auto* list = qobject_cast<QComboBox*>(widget)) {
        list->setFocusPolicy(Qt::StrongFocus);
        list->installEventFilter(this);
    }
}

void CDialogConfigEx::SetControlTexts(std::span<const StaticText> texts)
{
    for (const StaticText& entry : texts)
        SetControlText(control(entry.control), LoadText(entry.text));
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

bool CDialogConfigEx::eventFilter(QObject* watched, QEvent* event)
{
    // A list without the focus leaves the wheel to the page: ignored and filtered out, the event
    // goes on up to the scroll area instead of changing the selection.
    if (event->type() == QEvent::Wheel) {
        auto* list = qobject_cast<QComboBox*>(watched);
        if (list && !list->hasFocus()) {
            event->ignore();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace quillon
