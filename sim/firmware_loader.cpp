#include "sim/firmware_loader.h"

namespace quillon::sim {

namespace {

constexpr unsigned char kStx = 0x02;
constexpr unsigned char kEtx = 0x03;
constexpr unsigned char kEtb = 0x17;

}  // namespace

std::string FirmwareLoader::greet()
{
    step_ = Step::Start;
    image_.clear();
    frames_ = 0;
    complete_ = false;
    return "HKestrun Vexomet boot loader 1.4, flash 4096 KB\r\n";
}

std::string FirmwareLoader::receive(unsigned char byte)
{
    switch (step_) {
    case Step::Start:
        // A knock before the first frame means the tool missed the greeting.
        if (byte == 'D' && frames_ == 0)
            return greet();
        if (byte == kStx) {
            step_ = Step::LengthHigh;
            frame_.clear();
            check_ = 0;
        }
        return {};  // 0x06 before the first frame, or noise between frames
    case Step::LengthHigh:
        length_ = byte << 8;
        step_ = Step::LengthLow;
        return {};
    case Step::LengthLow:
        length_ |= byte;
        if (length_ < 1 || length_ > kMaxFrame) {
            step_ = Step::Start;
            return std::string(1, static_cast<char>(kNak));
        }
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
        step_ = Step::Start;
        return endFrame(byte);
    }
    return {};
}

std::string FirmwareLoader::endFrame(unsigned char endByte)
{
    ++frames_;
    const bool planned = frames_ == nakFrame_;
    if (planned)
        nakFrame_ = 0;
    if (planned || check_ != 0 || (endByte != kEtb && endByte != kEtx))
        return std::string(1, static_cast<char>(kNak));
    image_ += frame_;
    complete_ = endByte == kEtx;
    return std::string(1, static_cast<char>(kAck));
}

}  // namespace quillon::sim
