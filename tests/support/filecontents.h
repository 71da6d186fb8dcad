#pragma once
// What a test reads back of a file it had written: its bytes and its permission bits.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/stat.h>

namespace quillon::test {

inline QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

inline unsigned ModeOf(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 0777 : 0;
}

}  // namespace quillon::test
