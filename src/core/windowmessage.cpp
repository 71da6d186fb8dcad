#include "core/windowmessage.h"

#include <QCoreApplication>
#include <QThread>

// Qt hands a posted event over under its own lock, which ThreadSanitizer cannot see in an
// uninstrumented Qt; the hand-off is declared to it here.
#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#define QUILLON_HANDOFF_RELEASE(event) __tsan_release(event)
#define QUILLON_HANDOFF_ACQUIRE(event) __tsan_acquire(event)
#else
#define QUILLON_HANDOFF_RELEASE(event) ((void)(event))
#define QUILLON_HANDOFF_ACQUIRE(event) ((void)(event))
#endif

namespace quillon {

namespace {
// The message numbers stay the ones the rest of the code uses, moved into Qt's user range.
QEvent::Type messageEventType(int message)
{
    return static_cast<QEvent::Type>(QEvent::User + message);
}
}  // namespace

WindowMessage::WindowMessage(int message, quintptr wParam, qintptr lParam, QByteArray block, int source)
    : QEvent(messageEventType(message)), number(message), w(wParam), l(lParam), from(source), data(std::move(block))
{
}

WindowMessage::WindowMessage(std::function<void()> work)
    : QEvent(messageEventType(WM_RUN_ON_OWNER)), number(WM_RUN_ON_OWNER), action(std::move(work))
{
}

WindowMessage* WindowMessage::From(QEvent* event)
{
    auto* message = dynamic_cast<WindowMessage*>(event);
    if (message)
        QUILLON_HANDOFF_ACQUIRE(message);
    return message;
}

void WindowMessage::run() const
{
    if (!action || (delivery && delivery->gate->isClosed()))
        return;
    action();
}

WindowMessage::~WindowMessage()
{
    // Qt deletes an event once it was handled, or when its receiver dies: either way the sender may go.
    if (!delivery)
        return;
    SendGate& gate = *delivery->gate;
    {
        std::lock_guard lock(gate.mutex);
        delivery->done = true;
    }
    gate.delivered.notify_all();
}

void PostMessage(QObject* owner, int message, quintptr wParam, qintptr lParam, QByteArray block, int source)
{
    auto* event = new WindowMessage(message, wParam, lParam, std::move(block), source);
    QUILLON_HANDOFF_RELEASE(event);
    QCoreApplication::postEvent(owner, event);
}

bool deliverAndWait(QObject* owner, WindowMessage* event, const std::shared_ptr<SendGate>& gate)
{
    if (owner->thread() == QThread::currentThread()) {
        std::unique_ptr<WindowMessage> local(event);
        QCoreApplication::sendEvent(owner, local.get());
        return true;
    }
    auto delivery = std::make_shared<WindowMessage::Delivery>();
    delivery->gate = gate;
    event->delivery = delivery;
    if (gate->isClosed()) {
        delete event;
        return false;
    }
    // Qt may delete the event inside postEvent, and its destructor takes the gate's lock.
    QUILLON_HANDOFF_RELEASE(event);
    QCoreApplication::postEvent(owner, event);
    std::unique_lock lock(gate->mutex);
    gate->delivered.wait(lock, [&] { return delivery->done || gate->closed; });
    return delivery->done;
}

bool SendMessage(QObject* owner, int message, quintptr wParam, qintptr lParam, QByteArray block,
                 const std::shared_ptr<SendGate>& gate, int source)
{
    return deliverAndWait(owner, new WindowMessage(message, wParam, lParam, std::move(block), source), gate);
}

bool SendToOwner(QObject* owner, std::function<void()> action, const std::shared_ptr<SendGate>& gate)
{
    return deliverAndWait(owner, new WindowMessage(std::move(action)), gate);
}

}  // namespace quillon
