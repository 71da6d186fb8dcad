#pragma once
// Files that hold what others must not read (a settings backup, a console log with the settings
// listing in it): written whole or not at all, readable and writable by their owner only.
#include <QByteArrayView>
#include <QString>

namespace quillon {

// Writes `bytes` to `path` atomically: an existing file is replaced only once every byte is in the
// new one, and the new file is owner-only (0600) before its first byte, whatever the umask. On
// failure, false and the reason in `error` (when given); an existing file stays as it was.
bool WritePrivateFile(const QString& path, QByteArrayView bytes, QString* error);

}  // namespace quillon
