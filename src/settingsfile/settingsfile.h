#pragma once
// The settings file: the modem's listing as it answered "AT+SHOW", from "+SHOW:" on, kept in the
// line ends of a text file written on Windows (each LF written as CR LF), so that files move
// freely between this tool and others.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <span>
#include <string_view>

namespace quillon {

// A restore reads at most this much of a file, after its CR LF pairs became LF.
inline constexpr qsizetype kSettingsFileLimit = 8191;

// What a backup writes for a listing reply: from the first "+SHOW:" up to the first NUL, each LF
// as CR LF. Empty when the reply holds no "+SHOW:".
QByteArray BackupText(QByteArrayView reply);

// Writes `text` to `path` atomically, readable and writable by its owner only (the listing holds
// passwords). An existing file is replaced only when the whole text was written. On failure,
// false and the reason in `error`.
bool WriteSettingsFile(const QString& path, QByteArrayView text, QString* error);

struct SettingsFileText {
    QByteArray text;         // line ends as the modem sends them (CR LF)
    bool truncated = false;  // the file held more than kSettingsFileLimit bytes
    QString error;           // why it could not be read; empty when it was
};

// Reads a settings file as the pages take it: each CR LF becomes LF (a text-mode read), at most
// kSettingsFileLimit bytes of that are kept, and then each LF without a CR before it becomes
// CR LF, so that files with plain CR LF or LF line ends restore too.
SettingsFileText ReadSettingsFile(const QString& path);

// Whether `text` has a line that gives one of `labels` a value, as the pages read it.
bool HoldsSettingLine(std::string_view text, std::span<const std::string_view> labels);

}  // namespace quillon
