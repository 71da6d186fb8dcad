// The console's decoding and hex dump: received bytes go through ConsoleText whole and in
// continuation batches whose sizes come from the input, with and without time display. However
// the stream is split, the shown text must be the same; a hex dump shows every byte once, sixteen
// to a line; text never shows a CR or a NUL, ends one line for each LF, CR LF and lone CR, and
// wraps a line only where it holds the wrap width (whose value comes from the input too), losing
// no character; a status line always starts a line of its own and ends with a line break.
#include "core/consoletext.h"
#include "core/hexdump.h"
#include "fuzzcheck.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <vector>

using namespace quillon;

namespace {

constexpr std::size_t kMostBatches = 16;

// The shown text after a hex piece: a piece that replaces the last line drops the unfinished one.
void Apply(QString& shown, const ConsoleText::Piece& piece)
{
    if (piece.replacesLastLine)
        FUZZ_CHECK(shown.endsWith(QLatin1Char('\n')), "an unfinished line to replace without a line before it");
    piece.AppendTo(shown);
}

QString HexShown(const std::vector<QByteArrayView>& batches, const ConsoleText::Prefixes& prefix)
{
    ConsoleText console;
    QString shown;
    bool first = true;
    for (const QByteArrayView batch : batches) {
        Apply(shown, console.Hex(batch, first, prefix));
        first = false;
    }
    return shown;
}

QString CharsShown(const std::vector<QByteArrayView>& batches, const ConsoleText::Prefixes& prefix,
                   qsizetype wrapWidth)
{
    ConsoleText console(wrapWidth);
    QString shown;
    bool first = true;
    for (const QByteArrayView batch : batches) {
        shown += console.Chars(batch, first, shown.endsWith(QLatin1Char('\n')), prefix);
        first = false;
    }
    return shown;
}

QString RawShown(const std::vector<QByteArrayView>& batches)
{
    ConsoleText console;
    QString shown;
    for (const QByteArrayView batch : batches)
        shown += console.Raw(batch);
    return shown;
}

// Every hex line holds the fixed-width dump of its bytes; together they hold the stream.
void CheckHexLines(const QString& shown, qsizetype bytes, const ConsoleText::Prefixes& prefix)
{
    qsizetype counted = 0;
    const auto lines = QStringView(shown).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QStringView line : lines) {
        if (!prefix.header.isEmpty() && line == QStringView(prefix.header).chopped(prefix.indentation.size() + 1))
            continue;  // the time header's own line
        FUZZ_CHECK(line.startsWith(prefix.indentation), "a hex line without its indentation");
        line = line.sliced(prefix.indentation.size());
        FUZZ_CHECK(line.size() == kHexLineLength && line[53] == QLatin1Char('|') && line[75] == QLatin1Char('|'),
                   "a hex line of %lld characters", static_cast<long long>(line.size()));
        const qsizetype digits = line.first(48).count(QLatin1Char(' '));
        counted += (48 - digits) / 2;
    }
    FUZZ_CHECK(counted == bytes, "%lld bytes dumped for %lld received", static_cast<long long>(counted),
               static_cast<long long>(bytes));
}

// `wrapped` holds the lines of `unwrapped` (both without time display), each cut into lines of the
// wrap width; only the last piece of a line is shorter, or one piece before a character of two
// UTF-16 units that did not fit.
void CheckWrapped(const QString& unwrapped, const QString& wrapped, qsizetype width)
{
    const QList<QStringView> pieces = QStringView(wrapped).split(QLatin1Char('\n'));
    qsizetype next = 0;
    for (const QStringView line : QStringView(unwrapped).split(QLatin1Char('\n'))) {
        QString joined;
        do {
            FUZZ_CHECK(next < pieces.size(), "wrapped text lost lines");
            const QStringView piece = pieces[next++];
            FUZZ_CHECK(piece.size() <= width, "a line of %lld characters at a wrap width of %lld",
                       static_cast<long long>(piece.size()), static_cast<long long>(width));
            FUZZ_CHECK(piece.isEmpty() || !piece.back().isHighSurrogate(), "a wrap cut a character in two");
            joined += piece;
            const bool full = piece.size() == width ||
                              (piece.size() == width - 1 && joined.size() < line.size() && line[joined.size()].isHighSurrogate());
            FUZZ_CHECK(joined.size() == line.size() || full, "a line wrapped before it was full");
        } while (joined.size() < line.size());
        FUZZ_CHECK(joined == line, "wrapping changed the text");
    }
    FUZZ_CHECK(next == pieces.size(), "wrapped text gained lines");
}

// The line ends of received bytes: each LF, each CR LF and each CR alone.
qsizetype LineEnds(QByteArrayView bytes)
{
    return bytes.count('\n') + bytes.count('\r') - bytes.count(QByteArrayView("\r\n"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const bool timeDisplay = input.ConsumeBool();
    const bool atLineStart = input.ConsumeBool();
    const qsizetype wrapWidth = input.ConsumeIntegralInRange<qsizetype>(2, 80);
    std::vector<std::size_t> pieces;
    for (int i = input.ConsumeIntegralInRange(0, 16); i > 0; --i)
        pieces.push_back(input.ConsumeIntegralInRange<std::size_t>(1, 64));
    const std::string bytes = input.ConsumeRemainingBytesAsString();
    const QByteArrayView stream(bytes.data(), qsizetype(bytes.size()));

    std::vector<QByteArrayView> whole{stream};
    std::vector<QByteArrayView> split;
    // Up to kMostBatches batches, the rest in one: enough to cut anywhere, cheap enough to run often.
    for (std::size_t taken = 0, i = 0; taken < bytes.size(); ++i) {
        const std::size_t piece = pieces.empty() || i + 1 == kMostBatches ? bytes.size() : pieces[i % pieces.size()];
        const std::size_t n = std::min(piece, bytes.size() - taken);
        split.push_back(stream.sliced(qsizetype(taken), qsizetype(n)));
        taken += n;
    }
    if (split.empty())
        split.push_back(stream);

    const ConsoleText::Prefixes prefix =
        timeDisplay ? ConsoleText::TimePrefixes(QDateTime(QDate(2026, 12, 16), QTime(13, 51, 0, 514)))
                    : ConsoleText::Prefixes{};

    const QString hex = HexShown(whole, prefix);
    FUZZ_CHECK(hex == HexShown(split, prefix), "the hex dump depends on how the stream was split");
    if (!stream.isEmpty())
        CheckHexLines(hex, stream.size(), prefix);

    const QString chars = CharsShown(whole, prefix, wrapWidth);
    FUZZ_CHECK(chars == CharsShown(split, prefix, wrapWidth), "the text depends on how the stream was split");
    FUZZ_CHECK(!chars.contains(QLatin1Char('\r')) && !chars.contains(QChar(0)), "a CR or NUL reached the text");
    // Without time display every line break is a line end of the stream or a wrap (the first
    // batch, a burst, starts on a line of its own).
    const QString unwrapped = CharsShown(whole, {}, stream.size() + 2);
    FUZZ_CHECK(unwrapped.count(QLatin1Char('\n')) == 1 + LineEnds(stream), "%lld line breaks for %lld line ends",
               static_cast<long long>(unwrapped.count(QLatin1Char('\n'))), static_cast<long long>(LineEnds(stream)));
    CheckWrapped(unwrapped, CharsShown(split, {}, wrapWidth), wrapWidth);
    FUZZ_CHECK(RawShown(whole) == RawShown(split), "raw text depends on how the stream was split");

    const QString line = ConsoleText::Line(stream, timeDisplay, atLineStart, prefix);
    FUZZ_CHECK(line.endsWith(QLatin1Char('\n')), "a status line without its line break");
    FUZZ_CHECK(atLineStart || line.startsWith(QLatin1Char('\n')), "a status line glued to the line before it");
    return 0;
}
