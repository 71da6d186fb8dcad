#pragma once
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <chrono>

namespace quillon {

// What a firmware transfer needs of its owner: the port, the knock timer, the console and the window.
class TransferLink {
public:
    virtual ~TransferLink() = default;
    // Hands bytes to the port whole; false when they did not go (the owner says why).
    virtual bool SendToPort(QByteArrayView bytes) = 0;
    // The knock timer (102): started again with `period`, or stopped.
    virtual void StartKnockTimer(std::chrono::milliseconds period) = 0;
    virtual void StopKnockTimer() = 0;
    // Console lines: plain, red, and the "#" of an acknowledged frame.
    virtual void Info(const QString& line) = 0;
    virtual void Alert(const QString& line) = 0;
    virtual void Mark() = 0;
    // Each time the transfer starts waiting on the loader: once the banner came (for the greeting's
    // end), once the first frame went out, and on each acknowledgement (for the next frame's).
    virtual void Progress(qint64 acknowledged, qint64 frames) = 0;
};

}  // namespace quillon
