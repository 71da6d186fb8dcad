#pragma once
// The output console: received bytes as characters or as a hex dump, status lines in the
// default colour or red, each burst of output under a time header when time display is on.
// Only the UI thread touches it; other threads reach it through the console messages.
#include "control/consolesink.h"
#include "core/consoleclock.h"
#include "core/consolelog.h"
#include "core/consoletext.h"

#include <QColor>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTimer>

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>

namespace quillon {

class OutputConsole : public QPlainTextEdit, public ConsoleSink {
    Q_OBJECT
public:
    // The newest lines are kept; older ones are dropped, so a session of days stays small and fast.
    static constexpr int kMaxLines = 100000;
    // Old lines go in steps of this many (or of the cap, when smaller): dropping lines at the top
    // costs about as much for many as for one, so doing it rarely keeps the cost of a batch flat.
    static constexpr int kTrimStep = 10000;
    // Characters kept, dropped in steps of a tenth. The document copies its whole text each time
    // its buffer regrows, so a batch costs more the more text is kept: a stream without line ends
    // would keep 100,000 lines of the full wrap width. This holds the line cap of ordinary text
    // (a hex line with its indentation is under 100 characters) and about 16,000 lines of 1024.
    static constexpr int kMaxCharacters = 16 << 20;
    // A received batch this large means the line is busy: its text waits up to kHoldTime for the
    // batches behind it and goes into the document with them. Each update of the document also
    // lays out, scrolls and repaints the last page, which costs as much as inserting thousands
    // of lines; a fast stream pays for it once per kHoldTime instead of once per batch. Smaller
    // batches (replies, echoes) show at once.
    static constexpr int kBusyBatch = 4096;
    static constexpr std::chrono::milliseconds kHoldTime{40};
    // Held text this long goes in at once, whatever its age: a line faster than the document
    // would otherwise pile up text while the window falls behind. About 200 KiB of a hex stream.
    static constexpr qsizetype kMaxHeld = 1 << 20;
    // Status lines (alerts, and the port's own open, close and mode lines) show in this colour.
    static inline const QColor kAlertColour{242, 23, 23};

    explicit OutputConsole(QWidget* parent = nullptr, ConsoleClock clock = ConsoleClock::System());
    ~OutputConsole() override;

    void AppendToConsole(int kind, const QByteArray& block) override;

    // Time headers and indentation apply only while this says so (communication mode with
    // "Display time" checked).
    void SetTimeDisplayRule(std::function<bool()> rule) { timeDisplay = std::move(rule); }
    void SetAutoScroll(bool on) { autoScroll = on; }
    // Lines and characters kept; tests use small numbers.
    void SetLineCap(int lines) { maxLines = lines; }
    void SetCharacterCap(int characters) { maxCharacters = characters; }
    void Clear();
    // Writes the whole text with CR LF line ends, in UTF-8, as a backup is written: atomically and
    // owner-only (the console holds the settings listing). False with a reason.
    bool SaveLog(const QString& path, QString* error);

    // From now on every text the console shows goes into `path` too, as it goes into the console
    // (see ConsoleLog). False with a reason when the file cannot be made.
    bool StartLog(const QString& path, QString* error);
    // What the console still holds goes in first, then the file is closed. False with the reason
    // when a write failed (the log had stopped writing then).
    bool StopLog(QString* error);
    const ConsoleLog& Log() const { return log; }

private:
    // Text waiting to go into the document, and whether the document's last line goes first.
    struct Held {
        QString text;
        bool dropsLastLine = false;
    };
    std::optional<ConsoleText::Piece> PieceFor(int kind, const QByteArray& block, bool burst,
                                               const ConsoleText::Prefixes& prefix);
    void Hold(const ConsoleText::Piece& piece);
    void ShowHeld();
    void Insert(const QString& text, bool dropsLastLine, const QTextCharFormat& format);
    bool EndsWithLineBreak() const;
    bool AtLineStart() const;
    void DropLastLine();
    void ScrollToEndSoon();
    void DropOldestLines();

    ConsoleClock clock;
    int maxLines = kMaxLines;
    int maxCharacters = kMaxCharacters;
    std::function<bool()> timeDisplay;
    bool autoScroll = true;
    bool scrollPending = false;
    std::recursive_mutex consoleLock;
    quint32 lastOutputTick = 0;
    ConsoleText text;
    Held held;
    // Shows held text once the line has gone quiet; while batches keep coming they show it
    // themselves when it is kHoldTime old, since a busy event loop may run timers late.
    QTimer holdTimer;
    QElapsedTimer heldAge;
    ConsoleLog log;
};

}  // namespace quillon
