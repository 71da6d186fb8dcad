#include "settingsfile/settingsfile.h"

#include "core/privatefile.h"
#include "settings/showvalue.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace quillon {

namespace {

// Enough raw bytes for the limit even when every byte pair is a CR LF, and one more to notice a
// longer file.
constexpr qsizetype kRawReadLimit = 2 * kSettingsFileLimit + 2;

// Qt's text mode drops every CR on reading, also one alone or before another CR; a settings file
// needs exactly the CR LF pairs turned into LF, as Windows reads it.
QByteArray CrLfToLf(QByteArrayView bytes)
{
    QByteArray text;
    text.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            continue;
        text.append(bytes[i]);
    }
    return text;
}

QByteArray LoneLfToCrLf(QByteArrayView bytes)
{
    QByteArray text;
    text.reserve(bytes.size() + bytes.size() / 16);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            text.append('\r');
        text.append(bytes[i]);
    }
    return text;
}

}  // namespace

QByteArray BackupText(QByteArrayView reply)
{
    const qsizetype start = reply.indexOf(QByteArrayView("+SHOW:"));
    if (start < 0)
        return {};
    QByteArrayView listing = reply.sliced(start);
    if (const qsizetype nul = listing.indexOf('\0'); nul >= 0)
        listing.truncate(nul);
    QByteArray text = listing.toByteArray();
    // As a text-mode stream on Windows writes it.
    return text.replace("\n", "\r\n");
}

bool WriteSettingsFile(const QString& path, QByteArrayView text, QString* error)
{
    return WritePrivateFile(path, text, error);
}

SettingsFileText ReadSettingsFile(const QString& path)
{
    SettingsFileText result;
    QFile file(path);
    if (QFileInfo(path).isDir()) {
        result.error = QString::fromLocal8Bit(std::strerror(EISDIR));
        return result;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = file.errorString();
        return result;
    }
    const QByteArray raw = file.read(kRawReadLimit);
    if (file.error() != QFileDevice::NoError) {
        result.error = file.errorString();
        return result;
    }
    QByteArray text = CrLfToLf(raw);
    result.truncated = text.size() > kSettingsFileLimit;
    text.truncate(kSettingsFileLimit);
    result.text = LoneLfToCrLf(text);
    return result;
}

bool HoldsSettingLine(std::string_view text, std::span<const std::string_view> labels)
{
    std::string value;
    for (std::string_view label : labels)
        if (FindShowValue(text, label, value))
            return true;
    return false;
}

}  // namespace quillon
