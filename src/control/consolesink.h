#pragma once
#include <QByteArray>

namespace quillon {

// Where the console messages end up: the output console, or a recorder in tests.
// Called on the owner's (UI) thread only.
class ConsoleSink {
public:
    virtual ~ConsoleSink() = default;
    // kind is one of the WM_CONSOLE_* numbers; text messages carry UTF-8 with a NUL at the end.
    virtual void AppendToConsole(int kind, const QByteArray& block) = 0;
};

}  // namespace quillon
