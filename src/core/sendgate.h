#pragma once
// Lets blocked senders go when the receiving side shuts down. A closed gate stays closed: an
// abandoned action must never run, so each opening or owner gets a gate of its own.
// Shared by pointer, because events that wait in a queue may outlive whoever created the gate.
// Close it only on the owner's thread.

#include <condition_variable>
#include <memory>
#include <mutex>

class QObject;

namespace quillon {

class WindowMessage;

class SendGate {
public:
    void close();
    bool isClosed() const;

private:
    friend class WindowMessage;
    friend bool deliverAndWait(QObject*, WindowMessage*, const std::shared_ptr<SendGate>&);
    mutable std::mutex mutex;
    std::condition_variable delivered;
    bool closed = false;
};

}  // namespace quillon
