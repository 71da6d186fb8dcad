#include "core/consoletext.h"

#include "core/consoleclock.h"

#include <cstring>

namespace quillon {

namespace {
// Bytes from the loader as text: NUL shows as a space, a CR is dropped.
QString DecodeBytes(Gb18030Stream& decoder, QByteArrayView bytes)
{
    QByteArray cleaned(bytes.size(), Qt::Uninitialized);
    char* out = cleaned.data();
    for (const char byte : bytes) {
        if (byte != '\r')
            *out++ = byte == '\0' ? ' ' : byte;
    }
    cleaned.truncate(out - cleaned.constData());
    return decoder.Decode(cleaned);
}
}  // namespace

const QString ConsoleText::kIndentation = QStringLiteral("     ");

ConsoleText::Prefixes ConsoleText::TimePrefixes(const std::optional<QDateTime>& burstStart)
{
    return {kIndentation, burstStart ? BurstStamp(*burstStart) + QLatin1Char('\n') + kIndentation : QString()};
}

QString ConsoleText::Line(QByteArrayView block, bool burst, bool atLineStart, const Prefixes& prefix)
{
    if (block.endsWith('\0'))
        block.chop(1);
    QString line = QString::fromUtf8(block).remove(QLatin1Char('\r'));
    QString text;
    if (!atLineStart) {
        text += QLatin1Char('\n');
        // A line that starts with its own line break ("\n" and "Upgrade success" after the "#"
        // row) has it end the unfinished line: no empty line, and no prefix on that line's end.
        if (line.startsWith(QLatin1Char('\n')))
            line.remove(0, 1);
    }
    text += (burst ? prefix.header : prefix.indentation) + line;
    if (!text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    return text;
}

QString ConsoleText::Raw(QByteArrayView bytes)
{
    return DecodeBytes(rawDecoder, bytes);
}

// Received bytes with every line end as one LF: devices end their lines with LF, CR LF (which a
// batch may split) or CR alone. NUL shows as a space. Neither CR nor LF is ever part of a GB18030
// character, so this may go before decoding.
QByteArray ConsoleText::ReceivedBytes(QByteArrayView bytes)
{
    QByteArray cleaned(bytes.size(), Qt::Uninitialized);
    char* out = cleaned.data();
    for (const char byte : bytes) {
        if (byte == '\n' && afterCr) {
            afterCr = false;
            continue;
        }
        afterCr = byte == '\r';
        *out++ = byte == '\r' ? '\n' : byte == '\0' ? ' ' : byte;
    }
    cleaned.truncate(out - cleaned.constData());
    return cleaned;
}

// `received` onto `text`, each line ending in its line feed (and the indentation, when more
// follows), and a line that reaches the wrap width going on on the next line. A character made of
// two UTF-16 units is never cut.
void ConsoleText::AppendWrapped(QString& text, QStringView received, const QString& indentation)
{
    const qsizetype breaks = received.count(QLatin1Char('\n')) + received.size() / wrapWidth + 1;
    text.reserve(text.size() + received.size() + breaks * (indentation.size() + 1));
    qsizetype from = 0;
    while (from < received.size()) {
        const qsizetype lineFeed = received.indexOf(QLatin1Char('\n'), from);
        const qsizetype end = lineFeed < 0 ? received.size() : lineFeed;
        while (end - from > wrapWidth - column) {
            qsizetype cut = from + (wrapWidth - column);
            if (cut > from && received[cut - 1].isHighSurrogate())
                --cut;
            text += received.sliced(from, cut - from);
            text += QLatin1Char('\n');
            text += indentation;
            column = 0;
            from = cut;
        }
        text += received.sliced(from, end - from);
        column += end - from;
        from = end;
        if (lineFeed < 0)
            break;
        text += QLatin1Char('\n');
        column = 0;
        if (++from < received.size())
            text += indentation;
    }
}

QString ConsoleText::Chars(QByteArrayView bytes, bool burst, bool atLineStart, const Prefixes& prefix)
{
    const QString received = receivedDecoder.Decode(ReceivedBytes(bytes));
    // A batch that only starts a character shows nothing yet, not even the next line's indentation.
    if (!burst && received.isEmpty())
        return {};
    QString text;
    if (burst) {
        if (!atLineStart)
            text += QLatin1Char('\n');
        text += prefix.header;
    } else if (atLineStart) {
        text += prefix.indentation;
    }
    if (burst || atLineStart)
        column = 0;
    AppendWrapped(text, received, prefix.indentation);
    return text;
}

void ConsoleText::Piece::AppendTo(QString& shown) const
{
    if (replacesLastLine)
        shown.truncate(shown.lastIndexOf(QLatin1Char('\n'), -2) + 1);
    shown += text;
}

ConsoleText::Piece ConsoleText::Hex(QByteArrayView bytes, bool burst, const Prefixes& prefix)
{
    Piece piece;
    if (bytes.isEmpty())
        return piece;
    if (burst)
        hexColumn = 0;
    else
        piece.replacesLastLine = hexColumn != 0;
    const QString& first = burst ? prefix.header : prefix.indentation;
    const qsizetype lines = (hexColumn + bytes.size() + kHexBytesPerLine - 1) / kHexBytesPerLine;
    const qsizetype lineLength = prefix.indentation.size() + kHexLineLength + 1;
    piece.text.resize(first.size() + lines * lineLength - prefix.indentation.size());
    QChar* out = piece.text.data();
    out = std::copy(first.begin(), first.end(), out);
    qsizetype taken = 0;
    while (taken < bytes.size()) {
        const qsizetype n = qMin<qsizetype>(bytes.size() - taken, kHexBytesPerLine - hexColumn);
        std::memcpy(hexLine + hexColumn, bytes.data() + taken, size_t(n));
        WriteHexDumpLine(QByteArrayView(hexLine, hexColumn + n), out);
        out += kHexLineLength;
        *out++ = QLatin1Char('\n');
        hexColumn = (hexColumn + int(n)) % kHexBytesPerLine;
        taken += n;
        if (taken < bytes.size())
            out = std::copy(prefix.indentation.begin(), prefix.indentation.end(), out);
    }
    return piece;
}

}  // namespace quillon
