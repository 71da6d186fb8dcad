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

Modem::Modem(ModemTimings timings) : timings_(timings) {}

void Modem::powerOn(TimePoint now)
{
    if (mode_ != ModemMode::Off)
        return;
    mode_ = ModemMode::Listening;
    listenUntil_ = now + timings_.listenWindow;
    echo_ = true;
    line_.clear();
    dashesInRow_ = 0;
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

void Modem::receive(std::string_view bytes, TimePoint now)
{
    bytes_.append(bytes);
    for (const char byte : bytes)
        receiveByte(byte, now);
}

void Modem::receiveByte(char byte, TimePoint now)
{
    switch (mode_) {
    case ModemMode::Off:
        return;
    case ModemMode::Listening:
        if (byte == 's') {
            startConfiguration(now);
        } else if (byte == 'D') {
            mode_ = ModemMode::Loader;
            send(loader_.greet(), now);
        }
        return;  // anything else goes unheard while the modem boots
    case ModemMode::Configuration:
    case ModemMode::Command:
        receiveCommandByte(byte, now);
        return;
    case ModemMode::Data:
        receiveDataByte(byte, now);
        return;
    case ModemMode::Loader:
        send(loader_.receive(static_cast<unsigned char>(byte)), now);
        return;
    }
}

void Modem::receiveCommandByte(char byte, TimePoint now)
{
    if (echo_)
        send(std::string_view(&byte, 1), now);
    // A command ends at LF, so that its whole echo comes before the answer.
    if (byte == '\n') {
        executeLine(now);
        return;
    }
    if (byte != '\r' && line_.size() < kLineCapacity)
        line_ += byte;
    if (line_ == "---") {  // the escape, although already in command mode
        line_.clear();
        answer("---", now);
    }
}

void Modem::receiveDataByte(char byte, TimePoint now)
{
    // Data goes to the server, whose echo comes straight back. Three dashes
    // in a row are the escape to command mode; by then they have been echoed.
    send(std::string_view(&byte, 1), now);
    dashesInRow_ = byte == '-' ? dashesInRow_ + 1 : 0;
    if (dashesInRow_ == 3) {
        dashesInRow_ = 0;
        if (answer("---", now)) {
            mode_ = ModemMode::Command;
            line_.clear();
        }
    }
}

void Modem::executeLine(TimePoint now)
{
    const std::string line = std::move(line_);
    line_.clear();
    // Bytes before "AT" (stray probes, line noise) are not part of the
    // command; a line without "AT" is ignored.
    const std::size_t at = findAttention(line);
    if (at != std::string::npos)
        answer(line.substr(at), now);
}

bool Modem::answer(const std::string& command, TimePoint now)
{
    commands_.push_back(command);
    const std::string key = CommandInterpreter::commandKey(command);
    const Reply reply =
        faults_.takeFailure(key) ? Reply{{}, false, Reply::Action::None} : interpreter_.execute(command);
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
    if (faults_.takeDrop(key))
        return reply.ok;
    const std::string nul = nulInReplies_ ? std::string(1, '\0') : std::string();
    const std::string text = nul + reply.body + nul + (reply.ok ? "OK\r\n" : "ERROR\r\n");
    send(text, now, faults_.takeDelay(key));
    return reply.ok;
}

void Modem::startConfiguration(TimePoint now)
{
    mode_ = ModemMode::Configuration;
    send(std::string(kStartupNoise) + "CONFIGURE PROGRAM\r\n", now);
    send("MGSM INIT\r\n", now, timings_.bannerGap);
}

void Modem::startData(TimePoint now)
{
    mode_ = ModemMode::Data;
    dashesInRow_ = 0;
    nextData_ = now + timings_.dataInterval;
}

void Modem::tick(TimePoint now)
{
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
}

void Modem::send(std::string_view bytes, TimePoint now, std::chrono::milliseconds delay)
{
    output_.push(bytes, now, delay);
}

}  // namespace quillon::sim
