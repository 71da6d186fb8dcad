#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quillon::sim {

// One frame the loader took in, whatever became of it.
struct FirmwareFrame {
    std::size_t length = 0;     // the length field
    unsigned char endByte = 0;  // 0 when the frame was refused at its length
    bool checkOk = false;       // the XOR of the data matched the check byte
    unsigned char answer = 0;   // 0x05, 0x15, or 0 when left unanswered
};

// The modem's firmware loader. Knocked awake by "D", it greets with 'H', its
// banner and the rest of a line, then takes the image in frames:
// [0x06 before the first] 0x02, length (2 bytes, high first, 1 to 4096),
// data, XOR of the data, then 0x17 when the frame holds 4096 bytes and 0x03
// when it holds fewer. A good frame is answered 0x05 and kept; any other
// 0x15. Nothing marks the last frame: a file of whole 4096-byte frames ends
// in a 0x17 frame like the rest.
class FirmwareLoader {
public:
    static constexpr unsigned char kAck = 0x05;
    static constexpr unsigned char kNak = 0x15;
    static constexpr int kMaxFrame = 4096;

    // The loader starts after power-on: returns what it prints before its
    // first greeting, and the greeting.
    std::string wake();
    // Starts a new transfer and returns the greeting line.
    std::string greet();

    // One byte from the tool; returns the loader's answer, often nothing.
    std::string receive(unsigned char byte);

    // Answers frame `frame` (1 = the first of a transfer) with 0x15 once,
    // whatever its check; 0 cancels.
    void nakFrame(int frame) { nakFrame_ = frame; }
    // Traps, see ModemTraps.
    void setTwoLineGreeting(bool on) { twoLineGreeting_ = on; }
    void setWrongBannerFirst(bool on) { wrongBannerFirst_ = on; }
    void setHInPowerOnNoise(bool on) { hInPowerOnNoise_ = on; }
    void setSilentFrame(int frame) { silentFrame_ = frame; }

    const std::string& image() const { return image_; }  // the data of every acknowledged frame
    int framesReceived() const { return static_cast<int>(frames_.size()); }
    const std::vector<FirmwareFrame>& frames() const { return frames_; }
    // The bytes before each frame and, last, those since the last frame: in
    // a clean transfer "\x06" and then empty texts.
    const std::vector<std::string>& gaps() const { return gaps_; }
    // The loader received what it was sent: frames came, each was acknowledged, and none is
    // half-way. Whether that is the whole image only the tool knows (compare image()).
    bool complete() const;

private:
    std::string startFrame(unsigned char byte);
    std::string endFrame(unsigned char endByte);
    std::string record(FirmwareFrame frame);

    enum class Step { Start, LengthHigh, LengthLow, Data, Check, End };
    Step step_ = Step::Start;
    int length_ = 0;
    std::string frame_;
    unsigned char check_ = 0;
    std::string image_;
    std::vector<FirmwareFrame> frames_;
    std::vector<std::string> gaps_{1};
    int nakFrame_ = 0;
    int greetings_ = 0;  // since power-on

    bool twoLineGreeting_ = false;
    bool wrongBannerFirst_ = false;
    bool hInPowerOnNoise_ = false;
    int silentFrame_ = 0;
};

}  // namespace quillon::sim
