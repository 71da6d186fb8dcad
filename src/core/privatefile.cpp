#include "core/privatefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace quillon {

namespace {

bool Fail(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

QString SystemReason(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

}  // namespace

bool WritePrivateFile(const QString& path, QByteArrayView bytes, QString* error)
{
    QSaveFile file(path);
    // Unbuffered: a buffered QSaveFile takes a short write at its final flush for success and
    // commits a cut file; written directly, the short count shows here.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return Fail(error, file.errorString());
    // The temporary file becomes the file: it is private before the first byte is in it.
    if (::fchmod(file.handle(), S_IRUSR | S_IWUSR) != 0) {
        const int reason = errno;
        file.cancelWriting();
        return Fail(error, SystemReason(reason));
    }
    errno = 0;
    if (file.write(bytes.data(), bytes.size()) != bytes.size()) {
        // A short write leaves Qt without an error of its own; the system's reason is in errno.
        const int reason = errno != 0 ? errno : EIO;
        const QString why = file.error() != QFileDevice::NoError ? file.errorString() : SystemReason(reason);
        file.cancelWriting();
        return Fail(error, why);
    }
    if (!file.commit())
        return Fail(error, file.errorString());
    return true;
}

PrivateFileStream::~PrivateFileStream()
{
    Close(nullptr);
}

bool PrivateFileStream::Open(const QString& path, QString* error)
{
    Close(nullptr);
    const QFileInfo target(path);
    if (target.isDir())
        return Fail(error, SystemReason(EISDIR));
    // Born owner-only under a name of its own beside the target, then put in the target's place.
    QTemporaryFile file(target.absoluteDir().filePath(QLatin1Char('.') + target.fileName() + QStringLiteral(".XXXXXX")));
    file.setAutoRemove(false);
    if (!file.open())
        return Fail(error, file.errorString());
    const QByteArray temporary = QFile::encodeName(file.fileName());
    int reason = 0;
    if (::fchmod(file.handle(), S_IRUSR | S_IWUSR) != 0
        || ::rename(temporary.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0
        || (fd = ::fcntl(file.handle(), F_DUPFD_CLOEXEC, 0)) < 0)
        reason = errno;
    if (reason != 0) {
        ::unlink(temporary.constData());
        fd = -1;
        return Fail(error, SystemReason(reason));
    }
    written = 0;
    failure = 0;
    closing = false;
    writer = std::thread([this] { WriteQueued(); });
    return true;
}

void PrivateFileStream::Append(QByteArray bytes)
{
    if (bytes.isEmpty() || !IsOpen())
        return;
    std::unique_lock guard(lock);
    changed.wait(guard, [this] { return queued < kMaxQueued || failure != 0; });
    if (failure != 0)
        return;
    queued += bytes.size();
    queue.push_back(std::move(bytes));
    changed.notify_all();
}

bool PrivateFileStream::Close(QString* error)
{
    if (!IsOpen())
        return true;
    {
        std::lock_guard guard(lock);
        closing = true;
        changed.notify_all();
    }
    writer.join();
    int reason = failure;
    if (::close(fd) != 0 && reason == 0)
        reason = errno;
    fd = -1;
    failure = reason;
    return reason == 0 || Fail(error, SystemReason(reason));
}

bool PrivateFileStream::Failed(QString* reason) const
{
    std::lock_guard guard(lock);
    if (failure != 0 && reason)
        *reason = SystemReason(failure);
    return failure != 0;
}

// Takes everything queued at once, so that a fast producer's small pieces go in few writes.
void PrivateFileStream::WriteQueued()
{
    std::unique_lock guard(lock);
    for (;;) {
        changed.wait(guard, [this] { return !queue.empty() || closing; });
        if (queue.empty())
            return;
        std::deque<QByteArray> taken;
        taken.swap(queue);
        guard.unlock();
        int reason = 0;
        for (const QByteArray& bytes : taken) {
            if (!WriteAll(bytes)) {
                reason = errno != 0 ? errno : EIO;
                break;
            }
        }
        guard.lock();
        queued = 0;
        for (const QByteArray& bytes : queue)
            queued += bytes.size();
        if (reason != 0) {
            failure = reason;
            queue.clear();
            queued = 0;
            changed.notify_all();
            return;
        }
        changed.notify_all();
    }
}

bool PrivateFileStream::WriteAll(const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        errno = 0;
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
        written += n;
    }
    return true;
}

}  // namespace quillon
