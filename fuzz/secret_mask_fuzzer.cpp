// The console's password mask: received bytes go through SecretLineMask whole and in batches
// whose sizes come from the input. However the stream is split, the shown text must be the same,
// and each line must be what a reading of the whole line gives: cut where its secret's value
// starts and ended by the mask, or as it came when it names no secret or the value is empty.
#include "control/secretlinemask.h"
#include "fuzzcheck.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace quillon;

namespace {

constexpr std::size_t kMostBatches = 16;

// The secrets as the modem lists them (the value follows the next colon) and echoes their writes
// (the value follows the "=").
const QByteArray kLabels[] = {
    "PPP Authentication Password", "Sms Daemon Password", "Data Daemon PPP On Password",
    "Data Daemon PPP Off Password", "ZS password",        "DTU SMS configure password",
};
const QByteArray kCommands[] = {
    "AT+PASSWORD=", "AT+SMSDPSWD=", "AT+DONPSWD=", "AT+DOFFPSWD=", "AT+ZSPASSWORD=", "AT+SMSCPW=",
};

qsizetype ValueStart(const QByteArray& line, qsizetype from)
{
    while (from < line.size() && (line[from] == ' ' || line[from] == '\t'))
        ++from;
    return from;
}

// One line without its line end, as it may be shown: the name that ends first decides.
QByteArray ExpectedLine(const QByteArray& line)
{
    qsizetype end = line.size() + 1;
    bool label = false;
    for (const auto* names : {&kLabels, &kCommands}) {
        for (const QByteArray& name : *names) {
            const qsizetype at = line.indexOf(name);
            if (at >= 0 && at + name.size() < end) {
                end = at + name.size();
                label = names == &kLabels;
            }
        }
    }
    if (end > line.size())
        return line;
    if (label) {
        end = line.indexOf(':', end);
        if (end < 0)
            return line;
        ++end;
    }
    const qsizetype value = ValueStart(line, end);
    return value == line.size() ? line : line.left(value) + "******";
}

QByteArray Expected(const QByteArray& stream)
{
    QByteArray shown;
    qsizetype from = 0;
    for (qsizetype i = 0; i <= stream.size(); ++i) {
        if (i < stream.size() && stream[i] != '\r' && stream[i] != '\n')
            continue;
        shown += ExpectedLine(stream.sliced(from, i - from));
        if (i < stream.size())
            shown += stream[i];
        from = i + 1;
    }
    return shown;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    std::vector<std::size_t> pieces;
    for (int i = input.ConsumeIntegralInRange(0, 16); i > 0; --i)
        pieces.push_back(input.ConsumeIntegralInRange<std::size_t>(1, 64));
    const std::string bytes = input.ConsumeRemainingBytesAsString();
    const QByteArray stream(bytes.data(), qsizetype(bytes.size()));

    const QByteArray whole = SecretLineMask().Shown(stream);
    FUZZ_CHECK(whole == Expected(stream), "a line shown otherwise than its reading as a whole gives");

    SecretLineMask mask;
    QByteArray split;
    // Up to kMostBatches batches, the rest in one.
    for (std::size_t taken = 0, i = 0; taken < bytes.size(); ++i) {
        const std::size_t piece = pieces.empty() || i + 1 == kMostBatches ? bytes.size() : pieces[i % pieces.size()];
        const std::size_t n = std::min(piece, bytes.size() - taken);
        split += mask.Shown(QByteArrayView(stream).sliced(qsizetype(taken), qsizetype(n)));
        taken += n;
    }
    FUZZ_CHECK(split == whole, "the shown text depends on how the stream was split");
    return 0;
}
