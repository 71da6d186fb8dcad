// The firmware loader's banner and acknowledgement steps: the input is what the loader sends
// while a small image (two frames) waits to go. It is fed byte by byte, and again in random
// batches through the receive handler's upgrade path (a batch stops at the byte that ends the
// transfer). Both must do the same, and that must be what the stream calls for: the greeting
// from 'H', the banner and the first CR LF behind it, then one frame per 0x05 until the last, or
// the end at a 0x15 or at a greeting too long.
#include "control/replyexchange.h"
#include "fuzzcheck.h"
#include "fuzzsupport.h"
#include "resources/loadtext.h"
#include "upgrade/firmwareframe.h"
#include "upgrade/firmwaretransfer.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QFile>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using namespace quillon;

namespace {

constexpr qsizetype kImageBytes = kFirmwareFrameBytes + 904;
constexpr qint64 kFrames = FirmwareFrameCount(kImageBytes);
constexpr unsigned char kAck = 0x05;
constexpr unsigned char kNak = 0x15;

// Everything the transfer tells its owner, in order, as one text to compare.
class LogLink : public TransferLink {
public:
    bool SendToPort(QByteArrayView bytes) override
    {
        sent += bytes.toByteArray();
        log += "send " + std::to_string(bytes.size()) + "\n";
        return true;
    }
    void StartKnockTimer(std::chrono::milliseconds period) override
    {
        log += "timer " + std::to_string(period.count()) + "\n";
    }
    void StopKnockTimer() override { log += "timer off\n"; }
    void Info(const QString& line) override
    {
        infos.push_back(line);
        log += "info " + line.toStdString() + "\n";
    }
    void Alert(const QString& line) override
    {
        alerts.push_back(line);
        log += "alert " + line.toStdString() + "\n";
    }
    void Mark() override { log += "#\n"; }
    void Progress(qint64 acknowledged, qint64 frames) override
    {
        FUZZ_CHECK(acknowledged >= 0 && acknowledged <= frames && frames == kFrames, "progress %lld of %lld",
                   static_cast<long long>(acknowledged), static_cast<long long>(frames));
        log += "progress " + std::to_string(acknowledged) + "\n";
    }

    QByteArray sent;
    QStringList infos;
    QStringList alerts;
    std::string log;
};

struct Setup {
    QString path;
    QByteArray wire;  // every frame of the image as the loader must get them
};

const Setup& TheImage()
{
    static const Setup setup = [] {
        SetThreadLanguage(Language::English);
        Setup s;
        static const ScratchFile scratch("image.bin");
        s.path = scratch.path;
        QByteArray image(kImageBytes, Qt::Uninitialized);
        for (qsizetype i = 0; i < image.size(); ++i)
            image[i] = char((i * 7 + i / 251) & 0xFF);
        QFile file(s.path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(image) == image.size(),
                   "cannot write the image");
        file.close();
        for (qsizetype at = 0; at < image.size(); at += kFirmwareFrameBytes) {
            const qsizetype length = std::min<qsizetype>(kFirmwareFrameBytes, image.size() - at);
            s.wire += BuildFirmwareFrame(QByteArrayView(image).sliced(at, length), at == 0);
        }
        return s;
    }();
    return setup;
}

// The bytes on the line of the first `frames` frames.
qsizetype WireOf(qint64 frames)
{
    return frames == 0 ? 0 : frames == 1 ? kFirmwareFrameBytes + kFirmwareFrameOverhead : TheImage().wire.size();
}

struct Run {
    LogLink link;
    UpgradeState state = UpgradeState::Off;
    qint64 acknowledged = 0;
};

void Begin(FirmwareTransfer& transfer)
{
    FUZZ_CHECK(transfer.Open(TheImage().path) == FirmwareTransfer::OpenResult::Opened, "cannot open the image");
    transfer.Start();
}

void End(Run& run, FirmwareTransfer& transfer)
{
    run.state = transfer.State();
    run.acknowledged = transfer.Acknowledged();
    FUZZ_CHECK(transfer.Collected() <= FirmwareTransfer::kGreetingLimit, "%d greeting bytes kept",
               transfer.Collected());
    transfer.Stop();
}

void ByteByByte(Run& run, std::string_view stream)
{
    FirmwareTransfer transfer(run.link, {});
    Begin(transfer);
    for (char byte : stream) {
        if (!transfer.OnByte(static_cast<unsigned char>(byte))) {
            transfer.Stop();
            break;
        }
    }
    End(run, transfer);
}

// As the receive handler does in upgrade mode: each batch under the lock, byte by byte until one
// ends the transfer, which is stopped once the batch is done.
void InBatches(Run& run, std::string_view stream, const std::vector<std::size_t>& pieces)
{
    FirmwareTransfer transfer(run.link, {});
    ReplyExchange exchange;
    Begin(transfer);
    PiecewiseStream line(stream, pieces);
    const auto read = [&](char* destination, int maximum) { return line.Read(destination, maximum); };
    const auto show = [](const char*, int) {};
    while (!line.Drained()) {
        bool ended = false;
        const auto take = [&](const char* bytes, int count) {
            for (int i = 0; i < count && !ended; ++i)
                ended = !transfer.OnByte(static_cast<unsigned char>(bytes[i]));
        };
        exchange.Receive(read, show, false, take);
        if (ended)
            transfer.Stop();
    }
    End(run, transfer);
}

// What the stream calls for, read straight from the loader's protocol.
struct Expected {
    QByteArray greeting;   // empty: the greeting never ended
    bool tooLong = false;  // the greeting filled its room first
    qint64 acks = 0;
    bool nak = false;
};

Expected Expect(std::string_view stream)
{
    Expected want;
    const std::size_t h = stream.find('H');
    const std::string_view banner(FirmwareTransfer::kBanner.data(), std::size_t(FirmwareTransfer::kBanner.size()));
    // The banner right behind the 'H' and at least one byte after it.
    if (h == std::string_view::npos || stream.substr(h + 1, banner.size()) != banner
        || stream.size() <= h + 1 + banner.size())
        return want;
    const std::size_t limit = FirmwareTransfer::kGreetingLimit;
    std::size_t end = std::string_view::npos;  // one past the greeting's CR LF
    for (std::size_t at = h + banner.size() + 2; at < stream.size() && at - h < limit + 1; ++at) {
        if (at - h == limit) {
            want.tooLong = true;
            return want;
        }
        if (stream[at - 1] == '\r' && stream[at] == '\n' && at - 1 > h + banner.size()) {
            end = at + 1;
            break;
        }
    }
    if (end == std::string_view::npos)
        return want;
    want.greeting = QByteArray(stream.data() + h, qsizetype(end - h));
    for (std::size_t at = end; at < stream.size() && want.acks < kFrames; ++at) {
        if (static_cast<unsigned char>(stream[at]) == kNak) {
            want.nak = true;
            break;
        }
        if (static_cast<unsigned char>(stream[at]) == kAck)
            ++want.acks;
    }
    return want;
}

void Check(const Run& run, const Expected& want)
{
    const bool done = want.acks == kFrames;
    const bool greeted = !want.greeting.isEmpty();
    const qint64 framesSent = greeted ? std::min(want.acks + 1, kFrames) : 0;
    FUZZ_CHECK(run.link.sent == TheImage().wire.first(WireOf(framesSent)), "%lld bytes sent, want %lld frames",
               static_cast<long long>(run.link.sent.size()), static_cast<long long>(framesSent));
    FUZZ_CHECK(run.link.infos.contains(QStringLiteral("OK")) == greeted, "greeted %d, want %d", int(!greeted),
               int(greeted));
    FUZZ_CHECK(!greeted || run.link.infos.contains(QString::fromLatin1(want.greeting)), "the greeting shown is not the stream's");
    FUZZ_CHECK(run.link.infos.contains(QLatin1Char('\n') + LoadText(208)) == done, "success said %d, want %d",
               int(!done), int(done));
    FUZZ_CHECK(run.link.alerts.contains(LoadText(207)) == want.nak, "check error said %d, want %d", int(!want.nak),
               int(want.nak));
    FUZZ_CHECK(run.link.alerts.contains(LoadText(206)) == want.tooLong, "greeting time-out said %d, want %d",
               int(!want.tooLong), int(want.tooLong));
    FUZZ_CHECK(run.link.alerts.size() <= 1, "%lld red lines", static_cast<long long>(run.link.alerts.size()));
    if (!done && !want.nak && !want.tooLong) {
        FUZZ_CHECK(run.acknowledged == (greeted ? want.acks : 0), "%lld frames acknowledged, want %lld",
                   static_cast<long long>(run.acknowledged), static_cast<long long>(want.acks));
        // Before the greeting ended: knocking, or an 'H' seen and its banner or greeting still coming.
        FUZZ_CHECK(greeted ? run.state == UpgradeState::Transfer
                           : run.state != UpgradeState::Transfer && run.state != UpgradeState::Off,
                   "state %d", int(run.state));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const std::string stream = input.ConsumeRandomLengthString();
    std::vector<std::size_t> pieces;
    while (input.remaining_bytes() > 0)
        pieces.push_back(std::size_t(input.ConsumeIntegral<std::uint8_t>()) + 1);

    const Expected want = Expect(stream);
    Run single;
    ByteByByte(single, stream);
    Check(single, want);
    Run batched;
    InBatches(batched, stream, pieces);
    FUZZ_CHECK(batched.link.log == single.link.log, "batches and single bytes differ:\n%s---\n%s",
               batched.link.log.c_str(), single.link.log.c_str());
    return 0;
}
