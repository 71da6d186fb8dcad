#include "terminal/outputconsole.h"

#include "core/privatefile.h"
#include "core/windowmessage.h"

#include <QFontDatabase>
#include <QScrollBar>
#include <QTextBlock>

namespace quillon {

OutputConsole::OutputConsole(QWidget* parent, ConsoleClock consoleClock)
    : QPlainTextEdit(parent), clock(std::move(consoleClock))
{
    setReadOnly(true);
    setUndoRedoEnabled(false);  // the console is never undone; an undo stack would grow forever
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    holdTimer.setSingleShot(true);
    holdTimer.setInterval(kHoldTime);
    connect(&holdTimer, &QTimer::timeout, this, [this] {
        std::lock_guard lock(consoleLock);
        const quint32 start = clock.tick();
        ShowHeld();
        // A burst is a silence of the line, not time the console spent on its own work: a batch
        // that shows its text itself also stamps its end only afterwards.
        lastOutputTick += clock.tick() - start;
    });
}

OutputConsole::~OutputConsole()
{
    StopLog(nullptr);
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
    if (kind == WM_CONSOLE_STATUS) {
        ShowHeld();
        QTextCharFormat alert;
        alert.setForeground(kAlertColour);
        Insert(ConsoleText::Line(block, burst, AtLineStart(), prefix), false, alert);
    } else if (const std::optional<ConsoleText::Piece> piece = PieceFor(kind, block, burst, prefix)) {
        if (held.text.isEmpty())
            heldAge.start();
        Hold(*piece);
        const bool busy = (kind == WM_CONSOLE_CHARS || kind == WM_CONSOLE_HEX) && block.size() >= kBusyBatch;
        if (!busy || held.text.size() >= kMaxHeld || heldAge.hasExpired(kHoldTime.count()))
            ShowHeld();
        else if (!holdTimer.isActive())
            holdTimer.start();
    } else {
        return;
    }
    lastOutputTick = clock.tick();
}

std::optional<ConsoleText::Piece> OutputConsole::PieceFor(int kind, const QByteArray& block, bool burst,
                                                          const ConsoleText::Prefixes& prefix)
{
    switch (kind) {
    case WM_CONSOLE_TEXT:
        return ConsoleText::Piece{ConsoleText::Line(block, burst, AtLineStart(), prefix)};
    case WM_CONSOLE_RAW:
        return ConsoleText::Piece{text.Raw(block)};
    case WM_CONSOLE_CHARS:
        return ConsoleText::Piece{text.Chars(block, burst, EndsWithLineBreak(), prefix)};
    case WM_CONSOLE_HEX:
        return text.Hex(block, burst, prefix);
    default:
        return std::nullopt;
    }
}

// Behind whatever is held already, so that the order stays the line's; a hex line that goes on
// takes the place of its unfinished start.
void OutputConsole::Hold(const ConsoleText::Piece& piece)
{
    // With nothing held, the unfinished line is in the document: it goes when the text is shown.
    if (piece.replacesLastLine && held.text.isEmpty())
        held.dropsLastLine = true;
    piece.AppendTo(held.text);
}

void OutputConsole::ShowHeld()
{
    holdTimer.stop();
    if (held.text.isEmpty())
        return;
    Insert(held.text, held.dropsLastLine, {});
    held.text.resize(0);  // keeps the buffer for the next batches
    held.dropsLastLine = false;
}

void OutputConsole::Insert(const QString& text, bool dropsLastLine, const QTextCharFormat& format)
{
    if (dropsLastLine)
        DropLastLine();
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    end.insertText(text, format);
    log.Shown(text, dropsLastLine, this->text.HexLineOpen());
    DropOldestLines();
    if (autoScroll)
        ScrollToEndSoon();
}

bool OutputConsole::EndsWithLineBreak() const
{
    if (!held.text.isEmpty())
        return held.text.endsWith(QLatin1Char('\n'));
    // The document's last block is empty right after a line break; an empty console has one block.
    return document()->blockCount() > 1 && document()->lastBlock().length() == 1;
}

// Nothing shown or held yet counts as the start of a line too.
bool OutputConsole::AtLineStart() const
{
    return EndsWithLineBreak() || (held.text.isEmpty() && document()->isEmpty());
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

// Whole lines go, from the top, once either cap is exceeded by its step; the line that holds the
// character cap's cut stays, and so does the last line.
void OutputConsole::DropOldestLines()
{
    QTextDocument* doc = document();
    const int excessLines = doc->blockCount() - maxLines;
    const int excessCharacters = doc->characterCount() - maxCharacters;
    if (excessLines < qMin(kTrimStep, maxLines) && excessCharacters < qMax(1, maxCharacters / 10))
        return;
    int keptFrom = excessLines > 0 ? doc->findBlockByNumber(excessLines).position() : 0;
    if (excessCharacters > 0)
        keptFrom = qMax(keptFrom, doc->findBlock(excessCharacters).position());
    QTextCursor top(doc);
    top.setPosition(keptFrom, QTextCursor::KeepAnchor);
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
    // What came in is in the log, even when the console had not shown it yet.
    if (log.Running())
        ShowHeld();
    holdTimer.stop();
    held.text.resize(0);
    held.dropsLastLine = false;
    text.Cleared();
    QPlainTextEdit::clear();
}

bool OutputConsole::SaveLog(const QString& path, QString* error)
{
    QByteArray bytes;
    {
        std::lock_guard lock(consoleLock);
        ShowHeld();
        bytes = ConsoleFileBytes(toPlainText());
    }
    return WritePrivateFile(path, bytes, error);
}

bool OutputConsole::StartLog(const QString& path, QString* error)
{
    std::lock_guard lock(consoleLock);
    StopLog(nullptr);
    // The log starts with what comes from now on.
    ShowHeld();
    return log.Start(path, error);
}

bool OutputConsole::StopLog(QString* error)
{
    std::lock_guard lock(consoleLock);
    if (!log.Running())
        return true;
    ShowHeld();
    return log.Stop(error);
}

}  // namespace quillon
