#pragma once

#include <string>

namespace quillon::sim {

// The modem's firmware loader. Knocked awake by "D", it greets with 'H', its
// banner and the rest of a line, then takes the image in frames:
// [0x06 before the first] 0x02, length (2 bytes, high first, 1 to 4096),
// data, XOR of the data, 0x17 (more follows) or 0x03 (last frame).
// Each frame is answered 0x05 when good and 0x15 when not.
class FirmwareLoader {
public:
    static constexpr unsigned char kAck = 0x05;
    static constexpr unsigned char kNak = 0x15;
    static constexpr int kMaxFrame = 4096;

    // Starts a new transfer and returns the greeting line.
    std::string greet();

    // One byte from the tool; returns the loader's answer, often nothing.
    std::string receive(unsigned char byte);

    // Answers frame `frame` (1 = the first of a transfer) with 0x15 once,
    // whatever its check; 0 cancels.
    void nakFrame(int frame) { nakFrame_ = frame; }

    const std::string& image() const { return image_; }  // the data of every acknowledged frame
    int framesReceived() const { return frames_; }
    bool complete() const { return complete_; }  // the last frame (0x03) was acknowledged

private:
    std::string endFrame(unsigned char endByte);

    enum class Step { Start, LengthHigh, LengthLow, Data, Check, End };
    Step step_ = Step::Start;
    int length_ = 0;
    std::string frame_;
    unsigned char check_ = 0;
    std::string image_;
    int frames_ = 0;
    int nakFrame_ = 0;
    bool complete_ = false;
};

}  // namespace quillon::sim
