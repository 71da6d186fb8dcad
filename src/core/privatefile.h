#pragma once
// Files that hold what others must not read (a settings backup, a console log with the settings
// listing in it): readable and writable by their owner only, from their first byte.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace quillon {

// Writes `bytes` to `path` atomically: an existing file is replaced only once every byte is in the
// new one, and the new file is owner-only (0600) before its first byte, whatever the umask. On
// failure, false and the reason in `error` (when given); an existing file stays as it was.
bool WritePrivateFile(const QString& path, QByteArrayView bytes, QString* error);

// A file written as its bytes come (a log that runs for hours), on a thread of its own so that a
// slow disk never holds up the caller. The file is new and owner-only before its first byte; it
// takes the place of an existing one at the start, so a reader of the old file never sees the new
// bytes. A failed write (a full disk) ends the writing; what was written stays in the file.
class PrivateFileStream {
public:
    // Appended bytes not yet written, at most: past it Append waits for the disk rather than
    // letting memory grow without bound.
    static constexpr qsizetype kMaxQueued = 64 << 20;

    PrivateFileStream() = default;
    ~PrivateFileStream();
    PrivateFileStream(const PrivateFileStream&) = delete;
    PrivateFileStream& operator=(const PrivateFileStream&) = delete;

    // False with the reason when `path` is a folder or cannot be created.
    bool Open(const QString& path, QString* error);
    bool IsOpen() const { return writer.joinable(); }
    // Queued for the writer; dropped once a write has failed.
    void Append(QByteArray bytes);
    // Writes what is queued and closes the file. False with the reason when a write failed.
    bool Close(QString* error);
    // Bytes in the file so far.
    qint64 Written() const { return written.load(); }
    // True once a write failed; `reason` gets the system's word for it.
    bool Failed(QString* reason = nullptr) const;

private:
    void WriteQueued();
    bool WriteAll(const QByteArray& bytes);

    int fd = -1;
    std::thread writer;
    mutable std::mutex lock;
    std::condition_variable changed;
    std::deque<QByteArray> queue;
    qsizetype queued = 0;
    bool closing = false;
    int failure = 0;  // errno of the failed write
    std::atomic<qint64> written{0};
};

}  // namespace quillon
