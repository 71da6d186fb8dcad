#pragma once
// Received text as the console may show it: the value on the modem's listing line of a password
// or access code ("PPP Authentication Password: ...") and in the modem's echo of such a write
// ("AT+PASSWORD=...") is replaced by asterisks. The text arrives in batches cut anywhere, also
// inside a label or a value, so the mask keeps its place in the line from one batch to the next;
// nothing is held back, a secret's bytes are simply never passed on.
#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <vector>

namespace quillon {

class SecretLineMask {
public:
    SecretLineMask();

    // The batch as it may be shown; what the capture and a backup hold stays as received.
    QByteArray Shown(QByteArrayView received);
    // The next batch starts a line of its own (a new opening or mode).
    void Reset();

private:
    enum class Place {
        Line,          // no secret's name on this line yet
        BeforeColon,   // behind a listing label, before the colon that ends it
        BeforeValue,   // blanks between the colon (or "=") and the value
        Value,         // the secret itself, up to the line end
    };
    struct Trigger {
        QByteArray text;
        Place next;
    };
    void Take(char byte, QByteArray& shown);
    void TakeInLine(char byte, QByteArray& shown);

    std::vector<Trigger> triggers;
    qsizetype longestTrigger = 0;
    std::array<bool, 256> endsTrigger{};  // the last bytes of the triggers: only they may end one
    Place place = Place::Line;
    QByteArray tail;  // the end of the current line, as long as the longest trigger
};

}  // namespace quillon
