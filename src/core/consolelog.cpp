#include "core/consolelog.h"

#include <cstring>
#include <utility>

namespace quillon {

QByteArray ConsoleFileBytes(QStringView text)
{
    const QByteArray utf8 = text.toUtf8();
    const qsizetype lineFeeds = utf8.count('\n');
    if (lineFeeds == 0)
        return utf8;
    QByteArray bytes(utf8.size() + lineFeeds, Qt::Uninitialized);
    char* out = bytes.data();
    const char* from = utf8.constData();
    const char* const end = from + utf8.size();
    while (const char* lineFeed = static_cast<const char*>(std::memchr(from, '\n', size_t(end - from)))) {
        std::memcpy(out, from, size_t(lineFeed - from));
        out += lineFeed - from;
        *out++ = '\r';
        *out++ = '\n';
        from = lineFeed + 1;
    }
    std::memcpy(out, from, size_t(end - from));
    return bytes;
}

bool ConsoleLog::Start(const QString& logPath, QString* error)
{
    openLine.clear();
    if (!file.Open(logPath, error))
        return false;
    path = logPath;
    return true;
}

void ConsoleLog::Shown(QStringView text, bool dropsLastLine, bool lastLineOpen)
{
    if (!Running())
        return;
    if (dropsLastLine)
        openLine.clear();
    else if (!openLine.isEmpty())
        Write(std::exchange(openLine, QString()));
    if (!lastLineOpen) {
        Write(text);
        return;
    }
    // The open line ends the text with its line break; it starts after the line break before.
    const qsizetype lastLine = text.left(text.size() - 1).lastIndexOf(QLatin1Char('\n')) + 1;
    Write(text.left(lastLine));
    openLine = text.sliced(lastLine).toString();
}

bool ConsoleLog::Stop(QString* error)
{
    if (!Running())
        return true;
    Write(std::exchange(openLine, QString()));
    return file.Close(error);
}

void ConsoleLog::Write(QStringView text)
{
    if (!text.isEmpty())
        file.Append(ConsoleFileBytes(text));
}

}  // namespace quillon
