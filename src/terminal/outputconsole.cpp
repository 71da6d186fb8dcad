#include "terminal/outputconsole.h"

#include "core/windowmessage.h"
#include "terminal/hexdump.h"

#include <QFontDatabase>
#include <QSaveFile>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>

namespace quillon {

namespace {
const QColor kAlertColour(242, 23, 23);
const QString kIndentation = QStringLiteral("     ");

// Bytes from the line as text: NUL shows as a space, a CR is dropped (lines break at LF).
QString DecodeBytes(QStringDecoder& decoder, QByteArray bytes)
{
    bytes.replace('\0', ' ');
    bytes.replace("\r", "");
    return decoder(bytes);
}
}  // namespace

OutputConsole::OutputConsole(QWidget* parent, ConsoleClock consoleClock)
    : QPlainTextEdit(parent), clock(std::move(consoleClock))
{
    setReadOnly(true);
    setUndoRedoEnabled(false);  // the console is never undone; an undo stack would grow forever
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

void OutputConsole::AppendToConsole(int kind, const QByteArray& block)
{
    if (kind != WM_CONSOLE_HEX)
        hexColumn = 0;
    if (block.isEmpty())
        return;
    std::lock_guard lock(consoleLock);
    const bool burst = quint32(clock.tick() - lastOutputTick) > clock.burstGap;
    Prefixes prefix;
    if (timeDisplay && timeDisplay()) {
        prefix.indentation = kIndentation;
        // Only a burst shows the header; most batches of a stream are not one.
        if (burst)
            prefix.header = BurstStamp(clock.now()) + QLatin1Char('\n') + kIndentation;
    }
    QTextCharFormat format;
    QString text;
    switch (kind) {
    case WM_CONSOLE_STATUS:
        format.setForeground(kAlertColour);
        text = StatusText(block, burst, prefix);
        break;
    case WM_CONSOLE_TEXT:
        text = StatusText(block, burst, prefix);
        break;
    case WM_CONSOLE_RAW:
        text = DecodeBytes(rawDecoder, block);
        break;
    case WM_CONSOLE_CHARS:
        text = CharsText(block, burst, prefix);
        break;
    case WM_CONSOLE_HEX:
        text = HexText(block, burst, prefix);
        break;
    default:
        return;
    }
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    end.insertText(text, format);
    DropOldestLines();
    if (autoScroll)
        ScrollToEndSoon();
    lastOutputTick = clock.tick();
}

QString OutputConsole::StatusText(const QByteArray& block, bool burst, const Prefixes& prefix) const
{
    // Status blocks carry UTF-8 text and its terminating NUL.
    const qsizetype length = block.endsWith('\0') ? block.size() - 1 : block.size();
    QString text = QString::fromUtf8(block.constData(), length).remove(QLatin1Char('\r'));
    if (!text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    return (burst ? prefix.header : prefix.indentation) + text;
}

QString OutputConsole::CharsText(const QByteArray& block, bool burst, const Prefixes& prefix)
{
    QString text;
    const bool atLineStart = EndsWithLineBreak();
    if (burst) {
        if (!atLineStart)
            text += QLatin1Char('\n');
        text += prefix.header;
    } else if (atLineStart) {
        text += prefix.indentation;
    }
    const QString received = DecodeBytes(receivedDecoder, block);
    if (prefix.indentation.isEmpty())
        return text + received;
    qsizetype from = 0;
    for (qsizetype lineFeed; (lineFeed = received.indexOf(QLatin1Char('\n'), from)) >= 0;) {
        text += QStringView(received).mid(from, lineFeed + 1 - from);
        from = lineFeed + 1;
        if (from < received.size())
            text += prefix.indentation;
    }
    return text.append(QStringView(received).mid(from));
}

QString OutputConsole::HexText(const QByteArray& block, bool burst, const Prefixes& prefix)
{
    QString text;
    if (burst) {
        text = prefix.header;
        hexColumn = 0;
    } else {
        text = prefix.indentation;
        if (hexColumn != 0)
            DropIncompleteHexLine();
    }
    qsizetype taken = 0;
    while (taken < block.size()) {
        const qsizetype n = qMin<qsizetype>(block.size() - taken, kHexBytesPerLine - hexColumn);
        QByteArray line(hexLine, hexColumn);
        line += QByteArrayView(block).sliced(taken, n);
        text += HexDumpLine(line) + QLatin1Char('\n');
        if (hexColumn + n == kHexBytesPerLine) {
            hexColumn = 0;
        } else {
            memcpy(hexLine + hexColumn, block.constData() + taken, size_t(n));
            hexColumn += int(n);
        }
        taken += n;
        if (taken < block.size())
            text += prefix.indentation;
    }
    return text;
}

bool OutputConsole::EndsWithLineBreak() const
{
    // The document's last block is empty right after a line break; an empty console has one block.
    return document()->blockCount() > 1 && document()->lastBlock().length() == 1;
}

void OutputConsole::DropIncompleteHexLine()
{
    QTextDocument* doc = document();
    if (doc->blockCount() <= 1) {
        // No line break at all (the console was cleared meanwhile): start over.
        QPlainTextEdit::clear();
        hexColumn = 0;
        return;
    }
    QTextCursor cursor(doc);
    cursor.setPosition(doc->lastBlock().previous().position());
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void OutputConsole::DropOldestLines()
{
    QTextDocument* doc = document();
    const int excess = doc->blockCount() - maxLines;
    if (excess < qMin(kTrimStep, maxLines))
        return;
    QTextCursor top(doc);
    top.setPosition(doc->findBlockByNumber(excess).position(), QTextCursor::KeepAnchor);
    top.removeSelectedText();
}

void OutputConsole::ScrollToEndSoon()
{
    if (scrollPending)
        return;
    scrollPending = true;
    QTimer::singleShot(0, this, [this] {
        scrollPending = false;
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    });
}

void OutputConsole::Clear()
{
    std::lock_guard lock(consoleLock);
    QPlainTextEdit::clear();
}

bool OutputConsole::SaveLog(const QString& path, QString* error)
{
    QByteArray bytes;
    {
        std::lock_guard lock(consoleLock);
        bytes = toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toUtf8();
    }
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

}  // namespace quillon
