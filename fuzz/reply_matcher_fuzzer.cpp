// The reply matcher behind the receive batching: a wait starts, the received stream is drained in
// batches whose sizes come from the input, and the verdict is read without waiting. The same
// stream is fed whole, in random pieces and (when short) byte by byte; every feed must show every
// byte once and reach the verdict that the stream and its batch ends call for.
#include "control/replyexchange.h"
#include "fuzzcheck.h"
#include "fuzzsupport.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

using namespace quillon;

namespace {

constexpr std::size_t kCapacity = ReplyCapture::kMaxLength;
constexpr std::size_t kNone = std::string_view::npos;
// Byte by byte costs a search of the whole capture per byte: only for short streams.
constexpr std::size_t kByteByByteLimit = 256;

// What the tool waits for: the verdict lines of a command, a text of its own, or the handshake's
// two banners, the second looked for behind the first.
struct WaitKind {
    std::string_view expected;
    std::string_view then;
};
constexpr WaitKind kWaits[] = {
    {"", ""},
    {"CONFIGURE PROGRAM", ""},
    {"MGSM INIT", ""},
    {"+SHOW:", ""},
    {"CONFIGURE PROGRAM", "MGSM INIT"},
};

// The end of the first `needle` in text[from, limit), kNone when there is none.
std::size_t EndOf(std::string_view text, std::string_view needle, std::size_t from, std::size_t limit)
{
    const std::string_view window = text.substr(from, std::min(limit, text.size()) - std::min(from, text.size()));
    const std::size_t at = window.find(needle);
    return at == kNone ? kNone : from + at + needle.size();
}

struct Outcome {
    ReplyState first = ReplyState::Idle;
    ReplyState second = ReplyState::Idle;  // the handshake's second banner
    QByteArray captured;
    std::string shown;
    std::vector<std::size_t> batchEnds;
};

// One feed as the receive handler and the worker run it, in one thread. With a second banner the
// worker, woken by the first one's match (which the stream places at `firstEnd`), lets `delay`
// batches pass before its next wait, as a worker that is slow to wake does.
Outcome Feed(std::string_view stream, const WaitKind& wait, std::vector<std::size_t> pieces, int delay,
             std::size_t firstEnd)
{
    ReplyExchange exchange;
    PiecewiseStream line(stream, std::move(pieces));
    Outcome outcome;
    const ReplyExchange::Reader read = [&](char* destination, int maximum) { return line.Read(destination, maximum); };
    const ReplyExchange::Shower show = [&](const char* bytes, int count) {
        outcome.shown.append(bytes, std::size_t(count));
    };
    const int session = exchange.Session();
    const QByteArray expected(wait.expected.data(), qsizetype(wait.expected.size()));
    FUZZ_CHECK(exchange.StartWait(session, expected), "a wait of the current session was refused");

    const bool twoBanners = !wait.then.empty() && firstEnd != kNone;
    int sinceMatch = 0;
    for (;;) {
        const ReplyExchange::Batch batch = exchange.Receive(read, show, true);
        const bool over = batch.count == 0 || line.Drained();
        const bool pastFirst = !line.BatchEnds().empty() && line.BatchEnds().back() >= firstEnd;
        if (twoBanners && outcome.first == ReplyState::Idle && pastFirst && (sinceMatch++ >= delay || over)) {
            outcome.first = exchange.AwaitVerdict(std::chrono::milliseconds(0)).state;
            if (outcome.first != ReplyState::Matched)
                return outcome;
            const QByteArray then(wait.then.data(), qsizetype(wait.then.size()));
            FUZZ_CHECK(exchange.ContinueWait(session, then), "the second banner's wait was refused");
            continue;
        }
        if (over)
            break;
    }
    const ReplyExchange::Verdict verdict = exchange.AwaitVerdict(std::chrono::milliseconds(0), true);
    (outcome.first == ReplyState::Matched && twoBanners ? outcome.second : outcome.first) = verdict.state;
    outcome.captured = verdict.captured;
    outcome.batchEnds = line.BatchEnds();
    return outcome;
}

// The verdict of a wait for `expected` that starts at `from`: found within the capture's room,
// else an overflow once that room was filled, else still waiting.
ReplyState TextVerdict(std::string_view text, std::string_view expected, std::size_t from)
{
    if (EndOf(text, expected, from, from + kCapacity) != kNone)
        return ReplyState::Matched;
    return text.size() - from >= kCapacity ? ReplyState::Overflow : ReplyState::Waiting;
}

void CheckVerdictLines(std::string_view stream, std::string_view text, const Outcome& outcome)
{
    const std::size_t ok = EndOf(text, "OK\r\n", 0, kCapacity);
    const std::size_t error = EndOf(text, "ERROR\r\n", 0, kCapacity);
    if (ok == kNone && error == kNone) {
        const ReplyState want = stream.size() >= kCapacity ? ReplyState::Overflow : ReplyState::Waiting;
        FUZZ_CHECK(outcome.first == want, "verdict %d, want %d without a verdict line", int(outcome.first), int(want));
        return;
    }
    // The batch that brought the first verdict line decides: "OK" when it is in there too.
    const std::size_t first = std::min(ok, error);
    const auto& ends = outcome.batchEnds;
    const auto decisive = std::lower_bound(ends.begin(), ends.end(), first);
    FUZZ_CHECK(decisive != ends.end(), "no batch reached the first verdict line at %zu", first);
    const ReplyState want = ok <= *decisive ? ReplyState::Ok : ReplyState::Error;
    FUZZ_CHECK(outcome.first == want, "verdict %d, want %d (ok at %zu, error at %zu, batch end %zu)",
               int(outcome.first), int(want), ok, error, *decisive);
    if (want == ReplyState::Ok) {
        // The reply is everything up to the end of the batch that brought "OK": never cut short.
        FUZZ_CHECK(View(outcome.captured) == text.substr(0, *decisive),
                   "the reply is not the stream up to its batch end (%lld of %zu bytes)",
                   static_cast<long long>(outcome.captured.size()), *decisive);
    }
}

// `text` is the stream as the matcher searches it, each NUL a space.
void Check(std::string_view stream, std::string_view text, const WaitKind& wait, const Outcome& outcome)
{
    // Every byte drained is shown once, in order, as it came; nothing is drained twice.
    FUZZ_CHECK(std::string_view(outcome.shown) == stream.substr(0, outcome.shown.size()),
               "the console shows other bytes than came");
    if (wait.expected.empty()) {
        CheckVerdictLines(stream, text, outcome);
        return;
    }
    const ReplyState first = TextVerdict(text, wait.expected, 0);
    FUZZ_CHECK(outcome.first == first, "wait for \"%s\": verdict %d, want %d", wait.expected.data(), int(outcome.first),
               int(first));
    if (wait.then.empty() || first != ReplyState::Matched)
        return;
    const std::size_t behind = EndOf(text, wait.expected, 0, kCapacity);
    const ReplyState second = TextVerdict(text, wait.then, behind);
    FUZZ_CHECK(outcome.second == second, "wait for \"%s\" behind \"%s\": verdict %d, want %d", wait.then.data(),
               wait.expected.data(), int(outcome.second), int(second));
}

// A piece size from one input byte: small pieces and large ones alike.
std::size_t PieceSize(std::uint8_t byte)
{
    return byte < 128 ? std::size_t(byte) + 1 : std::size_t(byte - 127) * 64;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const WaitKind& wait = kWaits[input.ConsumeIntegralInRange<std::size_t>(0, std::size(kWaits) - 1)];
    const int delay = input.ConsumeIntegralInRange<int>(0, 3);
    const std::string stream = input.ConsumeRandomLengthString();
    std::vector<std::size_t> pieces;
    while (input.remaining_bytes() > 0)
        pieces.push_back(PieceSize(input.ConsumeIntegral<std::uint8_t>()));

    std::string text = stream;
    std::replace(text.begin(), text.end(), '\0', ' ');
    const std::size_t firstEnd = EndOf(text, wait.expected, 0, kCapacity);
    Check(stream, text, wait, Feed(stream, wait, {}, delay, firstEnd));
    Check(stream, text, wait, Feed(stream, wait, pieces, delay, firstEnd));
    if (stream.size() <= kByteByByteLimit)
        Check(stream, text, wait, Feed(stream, wait, std::vector<std::size_t>(stream.size(), 1), delay, firstEnd));
    return 0;
}
