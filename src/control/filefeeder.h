#pragma once
// Sends one file to the line: read in pieces and handed to the port only as the line takes them,
// so that a file of any size goes whole and a Cancel takes effect at once. With a line delay, each
// line end is followed by that pause once the line has sent it.
#include "control/filefeedlink.h"

#include <QFile>
#include <QObject>
#include <QTimer>

#include <chrono>

namespace quillon {

class FileFeeder : public QObject {
    Q_OBJECT
public:
    // Bytes read from the file at a time.
    static constexpr qint64 kPieceBytes = 4096;
    // The most handed to the port ahead of the line: what it sends in this long, within bounds.
    // What is ahead when Cancel comes still goes out, so it is kept short.
    static constexpr std::chrono::milliseconds kAheadTime{100};
    static constexpr qint64 kFewestAheadBytes = 256;
    static constexpr qint64 kMostAheadBytes = 4 * kPieceBytes;
    // How often a busy line is looked at again.
    static constexpr std::chrono::milliseconds kPollPeriod{2};

    enum class StartResult { Started, PortClosed, Busy, Unreadable };
    // Why a send ended before the file's end.
    enum class End { Cancelled, PortClosed, ModeLeft, WriteFailed };

    explicit FileFeeder(FileFeedLink& link, QObject* parent = nullptr);

    // Starts sending `path`; `lineDelay` 0 sends at line rate. Unreadable: OpenError() says why.
    StartResult Start(const QString& path, std::chrono::milliseconds lineDelay);
    QString OpenError() const { return openError; }
    // Ends a running send at once: nothing more goes to the port. Does nothing when none runs.
    void Stop(End why);
    bool Running() const { return file.isOpen(); }
    qint64 SentBytes() const { return sent; }

signals:
    void runningChanged(bool running);
    // `sent` of `total` bytes are handed to the port.
    void progress(qint64 sent, qint64 total);

private:
    void Step();
    qint64 AheadBytes() const;
    // The next piece of the file into `ahead`, which stays empty at the end; false, with the
    // reason, when the file could not be read or ended before its size.
    bool ReadAhead(QString* problem);
    // The next bytes to hand: up to the room ahead of the line, a delayed line's end included.
    qsizetype NextCount(qint64 room, bool* lineEnd) const;
    void Finish(const QString& line, bool alert);
    // Ends before the file's end with the red line that says why and how much went.
    void Fail(const QString& reason);
    QString Name() const;

    FileFeedLink& link;
    QFile file;
    QString openError;
    QTimer timer;
    std::chrono::milliseconds delay{0};
    QByteArray ahead;  // read from the file, not handed yet
    qint64 sent = 0;
    qint64 total = 0;
    bool lineEndHanded = false;  // the pause follows once the line has sent it
};

}  // namespace quillon
