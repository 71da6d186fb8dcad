#include "sim/modem.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace quillon::sim {

namespace {

using namespace std::literals;

// What the modem prints between the probe and its banner: a power-on glitch
// and the boot messages of its firmware.
constexpr std::string_view kStartupNoise =
    "\0\xFF\r\nBoot 1.4 (flash 4096 KB)\r\nRAM test passed\r\nStarting application 2.1.0\r\n"sv;

constexpr std::size_t kLineCapacity = 1024;  // longer lines are cut, as in the modem's buffer

std::size_t findAttention(std::string_view line)
{
    for (std::size_t at = 0; at + 1 < line.size(); ++at) {
        if (std::toupper(static_cast<unsigned char>(line[at])) == 'A' &&
            std::toupper(static_cast<unsigned char>(line[at + 1])) == 'T')
            return at;
    }
    return std::string_view::npos;
}

}  // namespace

Modem::Modem(ModemTimings timings) : timings_(timings), escape_(timings.escapeGuard) {}

void Modem::powerOn(TimePoint now)
{
    if (mode_ != ModemMode::Off)
        return;
    mode_ = ModemMode::Listening;
    listenUntil_ = now + timings_.listenWindow;
    echo_ = true;
    line_.clear();
    rawLine_.clear();
    escape_.forget();
}

void Modem::powerOnAt(TimePoint when)
{
    powerOnAt_ = when;
}

void Modem::powerOff()
{
    mode_ = ModemMode::Off;
    output_.clear();
    powerOnAt_.reset();
    restartWhenSent_ = false;
}

void Modem::setTraps(const ModemTraps& traps)
{
    if (traps.longerLabelsFirst && !traps_.longerLabelsFirst)
        settings_.set(ModemSettings::kLabelInValueParameter, std::string(ModemSettings::kLabelInValue));
    if (traps.scatteredSupportMask && !traps_.scatteredSupportMask) {
        settings_.set("NETSUPPORT", "C1");
        settings_.set("NETMODE", "7");
    }
    traps_ = traps;
    loader_.setTwoLineGreeting(traps.twoLineGreeting);
    loader_.setWrongBannerFirst(traps.wrongBannerFirst);
    loader_.setHInPowerOnNoise(traps.hInPowerOnNoise);
    loader_.setSilentFrame(traps.silentFrame);
}

std::string Modem::listing() const
{
    return settings_.listing(
        {interpreter_.gpsListed(), traps_.longerLabelsFirst, traps_.missingParameter, traps_.oversizedListing});
}

void Modem::receive(std::string_view bytes, TimePoint now)
{
    bytes_.append(bytes);
    for (const char byte : bytes) {
        settleEscape(now);  // a guard time may have run out before this byte
        receiveByte(byte, now);
    }
}

void Modem::receiveByte(char byte, TimePoint now)
{
    // In data mode the dashes of a possible escape wait until the silence
    // after them decides; in the other modes the watch only looks on.
    const std::string passed = escape_.take(byte, now, mode_ == ModemMode::Data);
    switch (mode_) {
    case ModemMode::Off:
        return;
    case ModemMode::Listening:
        if (byte == 's') {
            startConfiguration(now);
        } else if (byte == 'D') {
            mode_ = ModemMode::Loader;
            send(loader_.wake(), now);
        }
        return;  // anything else goes unheard while the modem boots
    case ModemMode::Configuration:
    case ModemMode::Command:
        receiveCommandByte(byte, now);
        return;
    case ModemMode::Data:
        send(passed, now);  // data goes to the server, whose echo comes straight back
        return;
    case ModemMode::Loader:
        send(loader_.receive(static_cast<unsigned char>(byte)), now);
        return;
    }
}

// A command ends at its LF, with or without a CR before it.
void Modem::receiveCommandByte(char byte, TimePoint now)
{
    if (echo_)
        send(std::string_view(&byte, 1), now);
    if (rawLine_.size() < kLineCapacity)
        rawLine_ += byte;
    // Carried out at the LF, so that its whole echo comes before the answer.
    if (byte == '\n') {
        executeLine(now);
        return;
    }
    if (line_.size() < kLineCapacity)
        line_ += byte;
}

void Modem::settleEscape(TimePoint now)
{
    const auto outcome = escape_.settle(now);
    if (!outcome)
        return;
    if (mode_ == ModemMode::Data) {
        if (!outcome->escape)
            send(outcome->data, now);
        else if (answer("---", "---", true, now))
            startCommands();
    } else if (outcome->escape && (mode_ == ModemMode::Configuration || mode_ == ModemMode::Command)) {
        // Among commands "---" is no command: its bytes stay on the line like
        // any others and nothing answers. Recorded, as the tool should not
        // send it here.
        commands_.push_back({"---", "---", ReceivedCommand::Verdict::Unanswered});
    }
}

void Modem::executeLine(TimePoint now)
{
    std::string line = std::move(line_);
    std::string raw = std::move(rawLine_);
    line_.clear();
    rawLine_.clear();
    if (line.ends_with('\r'))
        line.pop_back();  // the CR of CR LF
    // Bytes before "AT" (stray probes, line noise) are not part of the
    // command; a line without "AT" is ignored.
    const std::size_t at = findAttention(line);
    if (at == std::string::npos)
        return;
    // A CR left inside (CR CR LF, a value that holds one) would end up in the
    // stored value.
    const std::string command = line.substr(at);
    const bool wellFormed = command.find('\r') == std::string::npos;
    answer(command, std::move(raw), wellFormed, now);
}

bool Modem::answer(const std::string& command, std::string line, bool wellFormed, TimePoint now)
{
    const std::string key = CommandInterpreter::commandKey(command);
    const bool failed = faults_.takeFailure(key) || !wellFormed;
    const Reply reply = failed ? Reply{{}, {}, false, {}, Reply::Action::None} : interpreter_.execute(command);
    switch (reply.action) {
    case Reply::Action::None:
        break;
    case Reply::Action::EchoOff:
        echo_ = false;
        break;
    case Reply::Action::LeaveCommandMode:
        startData(now);
        break;
    case Reply::Action::Restart:
        restartWhenSent_ = true;
        break;
    }
    const bool dropped = faults_.takeDrop(key);
    // A cut reply stops part-way, as when the modem resets or the line breaks mid-reply: its
    // verdict never comes.
    const std::optional<std::size_t> cut = dropped ? std::nullopt : faults_.takeCut(key);
    using Verdict = ReceivedCommand::Verdict;
    const Verdict verdict = dropped || cut ? Verdict::Unanswered : reply.ok ? Verdict::Ok : Verdict::Error;
    commands_.push_back({command, std::move(line), verdict});
    if (dropped)
        return reply.ok;
    const std::string text = replyText(reply);
    send(cut ? std::string_view(text).substr(0, *cut) : std::string_view(text), now, faults_.takeDelay(key));
    return reply.ok;
}

// A real modem frames the body and the verdict with line ends
// ("\r\n+CSQ: 24,99\r\n\r\nOK\r\n"); the compact form starts at the body.
std::string Modem::replyText(const Reply& reply) const
{
    const std::string nul = nulInReplies_ ? std::string(1, '\0') : std::string();
    const std::string lead = compactReplies_ ? "" : "\r\n";
    const std::string body = (compactReplies_ ? std::string() : reply.info) + reply.body;
    std::string text = nul;
    if (!body.empty())
        text += lead + body;
    return text + nul + lead + (reply.ok ? "OK\r\n" : "ERROR\r\n") + reply.trailer;
}

void Modem::startConfiguration(TimePoint now)
{
    mode_ = ModemMode::Configuration;
    sendBanner(std::string(kStartupNoise) + "CONFIGURE PROGRAM\r\n", now, {});
    if (!traps_.withoutMgsmInit)
        sendBanner("MGSM INIT\r\n", now, timings_.bannerGap);
}

// With the split trap the banner's last word is cut, "CONFIGURE PRO" and
// "GRAM\r\n", "MGSM " and "INIT\r\n", each part in a write of its own.
void Modem::sendBanner(std::string_view banner, TimePoint now, std::chrono::milliseconds delay)
{
    if (traps_.bannerSplitGap.count() <= 0) {
        send(banner, now, delay);
        return;
    }
    const std::size_t cut = banner.size() - 6;
    send(banner.substr(0, cut), now, delay);
    send(banner.substr(cut), now, traps_.bannerSplitGap);
}

void Modem::startData(TimePoint now)
{
    mode_ = ModemMode::Data;
    escape_.forget();
    nextData_ = now + timings_.dataInterval;
}

void Modem::startCommands()
{
    mode_ = ModemMode::Command;
    escape_.forget();
    line_.clear();
    rawLine_.clear();
}

void Modem::tick(TimePoint now)
{
    settleEscape(now);
    if (restartWhenSent_ && output_.empty()) {
        powerOff();
        powerOnAt_ = now + timings_.restartDelay;
    }
    if (powerOnAt_ && now >= *powerOnAt_) {
        powerOnAt_.reset();  // also when the modem is on already
        powerOn(now);
    }
    if (mode_ == ModemMode::Listening && now >= listenUntil_)
        startData(now);
    if (mode_ == ModemMode::Data && timings_.dataInterval.count() > 0 && now >= nextData_) {
        char text[32];
        std::snprintf(text, sizeof text, "SERVER DATA %04u\r\n", ++dataCount_);
        send(text, now);
        nextData_ = now + timings_.dataInterval;
    }
}

TimePoint Modem::nextDeadline() const
{
    if (restartWhenSent_ && output_.empty())
        return TimePoint::min();
    TimePoint next = output_.nextDue();
    if (powerOnAt_)
        next = std::min(next, *powerOnAt_);
    if (mode_ == ModemMode::Listening)
        next = std::min(next, listenUntil_);
    if (mode_ == ModemMode::Data && timings_.dataInterval.count() > 0)
        next = std::min(next, nextData_);
    if (mode_ == ModemMode::Data || mode_ == ModemMode::Configuration || mode_ == ModemMode::Command)
        next = std::min(next, escape_.deadline());
    return next;
}

void Modem::sendNoise(std::size_t bytes, TimePoint now)
{
    // Printable junk without line ends, so it can never form a verdict.
    std::string noise(bytes, ' ');
    for (char& c : noise) {
        noiseSeed_ = noiseSeed_ * 1103515245U + 12345U;
        c = static_cast<char>(0x20 + (noiseSeed_ >> 16) % 95);
    }
    send(noise, now);
}

void Modem::clearRecords()
{
    commands_.clear();
    bytes_.clear();
    interpreter_.clearRecords();
}

void Modem::send(std::string_view bytes, TimePoint now, std::chrono::milliseconds delay)
{
    output_.push(bytes, now, delay);
}

}  // namespace quillon::sim
