#pragma once
// Window messages between threads. A message is a QEvent whose type is QEvent::User plus the
// message number, so that the numbers the rest of the code uses stay the ones it was designed with.
// "Posted" messages are fire-and-forget. "Sent" messages from another thread block the sender until
// the owner's thread has handled (or discarded) the event, or until the sender's gate is closed.

#include "core/sendgate.h"

#include <QByteArray>
#include <QEvent>
#include <QObject>

#include <functional>
#include <memory>

namespace quillon {

// Console messages (the console shows them).
inline constexpr int WM_CONSOLE_TEXT = 0x7F2;
inline constexpr int WM_CONSOLE_STATUS = 0x7F3;
inline constexpr int WM_CONSOLE_RAW = 0x7F4;
inline constexpr int WM_CONSOLE_HEX = 0x7F5;
inline constexpr int WM_CONSOLE_CHARS = 0x7F6;

// Serial port notifications.
inline constexpr int WM_SERIAL_RX_READY = 0x821;
inline constexpr int WM_SERIAL_RX_BYTE = 0x824;
inline constexpr int WM_SERIAL_FAULT = 0x842;
// The port's error box, shown by the owner on its thread while the monitor thread waits.
inline constexpr int WM_SERIAL_ERROR_BOX = 0x843;
// A piece of work another thread hands to the owner's thread (control texts, timers, page fills).
inline constexpr int WM_RUN_ON_OWNER = 0x844;
// A network port's notice (wParam: a NetworkNotice; the block names the server).
inline constexpr int WM_SERIAL_NOTICE = 0x845;

class WindowMessage : public QEvent {
public:
    // `source` names what sent the message, so that the owner can drop a message from something
    // that is no longer current (the serial port sets its opening number).
    WindowMessage(int message, quintptr wParam, qintptr lParam, QByteArray block = {}, int source = 0);
    // A WM_RUN_ON_OWNER message: the owner calls run() on its thread.
    explicit WindowMessage(std::function<void()> action);
    ~WindowMessage() override;
    WindowMessage(const WindowMessage&) = delete;
    WindowMessage& operator=(const WindowMessage&) = delete;

    // The message an event carries, or null for any other event. Receivers take messages through
    // here: it is where the receiving thread picks up what the sending thread wrote.
    static WindowMessage* From(QEvent* event);

    int message() const { return number; }
    quintptr wParam() const { return w; }
    qintptr lParam() const { return l; }
    int source() const { return from; }
    // The heap block of the message (console text or bytes, error box text).
    const QByteArray& block() const { return data; }
    // Runs the action unless its sender gave up waiting (its gate closed): the action may refer to
    // the sender's stack. Gates are closed only on the owner's thread, so this check cannot race.
    void run() const;

private:
    friend bool deliverAndWait(QObject*, WindowMessage*, const std::shared_ptr<SendGate>&);
    struct Delivery {
        std::shared_ptr<SendGate> gate;
        bool done = false;
    };
    int number;
    quintptr w = 0;
    qintptr l = 0;
    int from = 0;
    QByteArray data;
    std::function<void()> action;
    std::shared_ptr<Delivery> delivery;
};

void PostMessage(QObject* owner, int message, quintptr wParam, qintptr lParam, QByteArray block = {},
                 int source = 0);

// On the owner's thread the event is delivered at once. From another thread the call returns once
// the event was handled or discarded (true), or once `gate` is closed (false).
bool SendMessage(QObject* owner, int message, quintptr wParam, qintptr lParam, QByteArray block,
                 const std::shared_ptr<SendGate>& gate, int source = 0);
// Runs `action` on the owner's thread as a sent WM_RUN_ON_OWNER message.
bool SendToOwner(QObject* owner, std::function<void()> action, const std::shared_ptr<SendGate>& gate);

bool deliverAndWait(QObject* owner, WindowMessage* event, const std::shared_ptr<SendGate>& gate);

}  // namespace quillon
