#include "terminal/outputconsole.h"

#include "core/windowmessage.h"

#include <QFontDatabase>
#include <QSaveFile>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>

namespace quillon {

namespace {
const QColor kAlertColour(242, 23, 23);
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
        text.EndHexLine();
    if (block.isEmpty())
        return;
    std::lock_guard lock(consoleLock);
    const bool burst = quint32(clock.tick() - lastOutputTick) > clock.burstGap;
    ConsoleText::Prefixes prefix;
    // Only a burst shows the header; most batches of a stream are not one.
    if (timeDisplay && timeDisplay())
        prefix = ConsoleText::TimePrefixes(burst ? std::optional(clock.now()) : std::nullopt);
    QTextCharFormat format;
    ConsoleText::Piece piece;
    switch (kind) {
    case WM_CONSOLE_STATUS:
        format.setForeground(kAlertColour);
        piece.text = ConsoleText::Line(block, burst, prefix);
        break;
    case WM_CONSOLE_TEXT:
        piece.text = ConsoleText::Line(block, burst, prefix);
        break;
    case WM_CONSOLE_RAW:
        piece.text = text.Raw(block);
        break;
    case WM_CONSOLE_CHARS:
        piece.text = text.Chars(block, burst, EndsWithLineBreak(), prefix);
        break;
    case WM_CONSOLE_HEX:
        // After a clear there is no unfinished line to continue.
        if (document()->blockCount() <= 1)
            text.EndHexLine();
        piece = text.Hex(block, burst, prefix);
        break;
    default:
        return;
    }
    if (piece.replacesLastLine)
        DropLastLine();
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    end.insertText(piece.text, format);
    DropOldestLines();
    if (autoScroll)
        ScrollToEndSoon();
    lastOutputTick = clock.tick();
}

bool OutputConsole::EndsWithLineBreak() const
{
    // The document's last block is empty right after a line break; an empty console has one block.
    return document()->blockCount() > 1 && document()->lastBlock().length() == 1;
}

// The line before the final line break.
void OutputConsole::DropLastLine()
{
    QTextDocument* doc = document();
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
