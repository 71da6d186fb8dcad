#pragma once
// The console's text, without the console: received bytes decoded as GB18030 (a character split
// between two batches shows whole), NUL as a space, lines ended by LF, CR LF or a lone CR and
// wrapped once they hold kWrapWidth characters, indented under a time header; or the bytes as hex
// dump lines, an unfinished line carried over to the next batch.
// Each call returns what a batch adds to the shown text; the widget only inserts it.
#include "core/gb18030stream.h"
#include "core/hexdump.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <optional>

namespace quillon {

class ConsoleText {
public:
    // What starts a line under a time header, and the header a burst starts with (empty without
    // time display).
    struct Prefixes {
        QString indentation;
        QString header;
    };
    // What a hex batch adds. With replacesLastLine the shown text's last line (the unfinished hex
    // line, after which the text ends with a line break) goes first: `text` holds it again, longer.
    struct Piece {
        QString text;
        bool replacesLastLine = false;

        // Onto the shown text, which ends with a line break when the piece replaces its last line.
        void AppendTo(QString& shown) const;
    };

    static const QString kIndentation;
    // Received characters on one shown line at most. A device that never ends a line (a binary
    // stream, or lines ended by something else) still gives lines the console can lay out and
    // its line cap can drop; every character of the line is kept, on the lines after.
    static constexpr qsizetype kWrapWidth = 1024;

    // Tests wrap narrower; a line holds at least one character of two UTF-16 units.
    explicit ConsoleText(qsizetype wrapWidth = kWrapWidth) : wrapWidth(qMax<qsizetype>(wrapWidth, 2)) {}

    // The prefixes while time display is on: a header only for a burst, stamped with its start.
    static Prefixes TimePrefixes(const std::optional<QDateTime>& burstStart);

    // A status or text line: UTF-8 with an optional NUL at the end; always ends with a line break
    // and starts a line of its own: after text that ended mid-line (`atLineStart` false: received
    // characters, the loader's "#" marks) a line break goes first, the line's own when it starts
    // with one.
    static QString Line(QByteArrayView block, bool burst, bool atLineStart, const Prefixes& prefix);
    // Bytes shown as they are, without prefixes (the loader's progress marks).
    QString Raw(QByteArrayView bytes);
    // Received bytes as characters. `atLineStart`: the shown text ends with a line break. A batch
    // that is no burst and does not start a line goes on with the line the batch before left.
    QString Chars(QByteArrayView bytes, bool burst, bool atLineStart, const Prefixes& prefix);
    // Received bytes as hex dump lines, each ending with a line break. A batch that is no burst
    // continues the unfinished line of the one before.
    Piece Hex(QByteArrayView bytes, bool burst, const Prefixes& prefix);
    // The next hex batch starts a line of its own: other output came between, or the text was cleared.
    void EndHexLine() { hexColumn = 0; }
    // The last hex line is unfinished: the next hex batch writes it again, longer.
    bool HexLineOpen() const { return hexColumn != 0; }
    // The shown text was cleared: no unfinished line is left to continue.
    void Cleared()
    {
        hexColumn = 0;
        column = 0;
    }

private:
    QByteArray ReceivedBytes(QByteArrayView bytes);
    void AppendWrapped(QString& text, QStringView received, const QString& indentation);

    qsizetype wrapWidth;
    // Received characters on the shown line that Chars last left unfinished.
    qsizetype column = 0;
    // The last received byte was a CR: an LF right after it (in this batch or the next) ends no
    // second line.
    bool afterCr = false;
    int hexColumn = 0;
    char hexLine[kHexBytesPerLine] = {};
    // One per stream, so that a character split between two batches still shows whole.
    Gb18030Stream receivedDecoder;
    Gb18030Stream rawDecoder;
};

}  // namespace quillon
