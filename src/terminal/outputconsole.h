#pragma once
// The output console: received bytes as characters or as a hex dump, status lines in the
// default colour or red, each burst of output under a time header when time display is on.
// Only the UI thread touches it; other threads reach it through the console messages.
#include "control/consolesink.h"
#include "terminal/consoleclock.h"
#include "terminal/consoletext.h"

#include <QPlainTextEdit>

#include <functional>
#include <mutex>

namespace quillon {

class OutputConsole : public QPlainTextEdit, public ConsoleSink {
    Q_OBJECT
public:
    // The newest lines are kept; older ones are dropped, so a session of days stays small and fast.
    static constexpr int kMaxLines = 100000;
    // Old lines go in steps of this many (or of the cap, when smaller): dropping lines at the top
    // costs about as much for many as for one, so doing it rarely keeps the cost of a batch flat.
    static constexpr int kTrimStep = 10000;

    explicit OutputConsole(QWidget* parent = nullptr, ConsoleClock clock = ConsoleClock::System());

    void AppendToConsole(int kind, const QByteArray& block) override;

    // Time headers and indentation apply only while this says so (communication mode with
    // "Display time" checked).
    void SetTimeDisplayRule(std::function<bool()> rule) { timeDisplay = std::move(rule); }
    void SetAutoScroll(bool on) { autoScroll = on; }
    // Lines kept; tests use a small number.
    void SetLineCap(int lines) { maxLines = lines; }
    void Clear();
    // Writes the whole text with CR LF line ends, in UTF-8, atomically. False with a reason.
    bool SaveLog(const QString& path, QString* error);

private:
    bool EndsWithLineBreak() const;
    void DropLastLine();
    void ScrollToEndSoon();
    void DropOldestLines();

    ConsoleClock clock;
    int maxLines = kMaxLines;
    std::function<bool()> timeDisplay;
    bool autoScroll = true;
    bool scrollPending = false;
    std::recursive_mutex consoleLock;
    quint32 lastOutputTick = 0;
    ConsoleText text;
};

}  // namespace quillon
