/*
 * Takes in a firmware image byte by byte as a state machine. greet() resets the transfer,
 * receive() moves through length, data, check byte and end byte, and record() closes the frame and
 * waits for the next. Bytes between frames are collected in gaps_, which always has one entry more
 * than frames_. Only acknowledged frames add to the image.
 */
#include "sim/firmware_loader.h"

#include <algorithm>

namespace quillon::sim {

namespace {

constexpr unsigned char kStx = 0x02;
constexpr unsigned char kEtx = 0x03;
constexpr unsigned char kEtb = 0x17;

constexpr const char* kGreeting = "HKestrun Vexomet boot loader 1.4, flash 4096 KB\r\n";
constexpr const char* kSecondLine = "Ready for image, 4096 bytes a frame\r\n";
// One letter off, so that only a tool that checks the whole banner notices.
constexpr const char* kWrongGreeting = "HKestrun Vexomat boot loader 1.3, flash 2048 KB\r\n";
// A power-on glitch and a hardware line: the 'H' in it is no greeting.
constexpr const char* kNoiseWithH = "\xFF\x00HW rev C\r\n";
// The text holds a NUL, so its length must be given: 2 bytes, "HW rev C" with 8, and CR LF make
// 12.
constexpr std::size_t kNoiseWithHBytes = 12;

}  // namespace

std::string FirmwareLoader::wake()
{
    // Reset here and not in greet(), so the wrong banner comes once per power-on and a later knock
    // gets the right one.
    greetings_ = 0;
    std::string noise = hInPowerOnNoise_ ? std::string(kNoiseWithH, kNoiseWithHBytes) : std::string();
    return noise + greet();
}

std::string FirmwareLoader::greet()
{
    step_ = Step::Start;
    image_.clear();
    frames_.clear();
    gaps_.assign(1, {});
    const bool wrong = wrongBannerFirst_ && greetings_ == 0;
    ++greetings_;
    if (wrong)
        return kWrongGreeting;
    return std::string(kGreeting) + (twoLineGreeting_ ? kSecondLine : "");
}

std::string FirmwareLoader::receive(unsigned char byte)
{
    switch (step_) {
    case Step::Start:
        return startFrame(byte);
    case Step::LengthHigh:
        // High byte first: 0x10 then 0x00 gives 4096.
        length_ = byte << 8;
        step_ = Step::LengthLow;
        return {};
    case Step::LengthLow:
        length_ |= byte;
        // The frame ends here without its data. Whatever the tool sends next is read as the start
        // of a frame or as gap bytes.
        if (length_ < 1 || length_ > kMaxFrame)
            return record({static_cast<std::size_t>(length_), 0, false, kNak});
        step_ = Step::Data;
        return {};
    case Step::Data:
        frame_ += static_cast<char>(byte);
        check_ ^= byte;
        if (static_cast<int>(frame_.size()) == length_)
            step_ = Step::Check;
        return {};
    case Step::Check:
        check_ ^= byte;  // zero when the check byte matches
        step_ = Step::End;
        return {};
    case Step::End:
        return endFrame(byte);
    }
    return {};
}

std::string FirmwareLoader::startFrame(unsigned char byte)
{
    // A knock before the first frame means the tool missed the greeting.
    if (byte == 'D' && frames_.empty())
        return greet();
    if (byte != kStx) {
        gaps_.back() += static_cast<char>(byte);
        return {};
    }
    step_ = Step::LengthHigh;
    frame_.clear();
    check_ = 0;
    return {};
}

std::string FirmwareLoader::endFrame(unsigned char endByte)
{
    // Counts every recorded frame, refused ones too, so a repeated frame has a new number.
    const int number = framesReceived() + 1;
    const bool planned = number == nakFrame_;
    if (planned)
        nakFrame_ = 0;
    // Only a full frame ends in 0x17; one of 4095 bytes needs 0x03.
    const unsigned char expectedEnd = length_ == kMaxFrame ? kEtb : kEtx;
    FirmwareFrame frame{frame_.size(), endByte, check_ == 0, 0};
    // A silent frame keeps answer 0: nothing is sent, its data is not kept, and complete() stays
    // false. Numbers start at 1, so a silentFrame_ of 0 matches none.
    if (number != silentFrame_)
        frame.answer = !planned && frame.checkOk && endByte == expectedEnd ? kAck : kNak;
    if (frame.answer == kAck)
        image_ += frame_;
    return record(frame);
}

bool FirmwareLoader::complete() const
{
    // all_of() is true for an empty list, hence the first test. A refused frame stays in the list,
    // so complete() is false until greet() starts over, even if the tool sent it again.
    return !frames_.empty() && step_ == Step::Start &&
           std::all_of(frames_.begin(), frames_.end(), [](const FirmwareFrame& frame) { return frame.answer == kAck; });
}

// Closes a frame: the next byte starts the gap before the following one.
std::string FirmwareLoader::record(FirmwareFrame frame)
{
    frames_.push_back(frame);
    gaps_.emplace_back();
    step_ = Step::Start;
    return frame.answer ? std::string(1, static_cast<char>(frame.answer)) : std::string();
}

}  // namespace quillon::sim
