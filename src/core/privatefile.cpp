#include "core/privatefile.h"

#include <QSaveFile>

#include <sys/stat.h>

#include <cerrno>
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

}  // namespace quillon
