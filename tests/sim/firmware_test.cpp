/*
 * Plays the update tool against the simulator's firmware loader and checks both the answers on the
 * port and what the simulator recorded. A transfer starts with power-on and a "D" knock, waits for
 * the greeting line, then sends frames one at a time, each answered by a single byte. Planned
 * refusals and traps are set before power-on. The checks compare the acknowledged image, the list
 * of frames and the bytes between them with what was sent. Each test has its own simulator and
 * port from ModemFixture, so nothing carries over.
 */
#include "modem_fixture.h"

#include <algorithm>

namespace {

using quillon::sim::FirmwareFrame;

// The loader accepts a frame with 0x05, not with ASCII's ACK, 0x06. That byte has another role
// here: the tool sends it once before the first frame.
constexpr char kAck = 0x05;
constexpr char kNak = 0x15;
constexpr char kEtx = 0x03;
constexpr char kEtb = 0x17;

// XOR over the data bytes alone; the start byte, the length and the end byte are not covered. The
// bytes 1, 2 and 3 give 0, and so does empty data.
char check(std::string_view data)
{
    char check = 0;
    for (const char byte : data)
        check ^= byte;
    return check;
}

// A frame with the given length field and end byte, the rest as the tool
// builds it.
std::string rawFrame(std::string_view data, std::size_t length, char end)
{
    std::string bytes = "\x02";
    // The length goes high byte first: 4096 is sent as 0x10 0x00 and 100 as 0x00 0x64. With start
    // byte, length, check and end byte, a frame is five bytes longer than its data.
    bytes += static_cast<char>(length >> 8);
    bytes += static_cast<char>(length & 0xFF);
    bytes += data;
    bytes += check(data);
    bytes += end;
    return bytes;
}

// A frame as the tool builds it: 0x06 before the first, 0x17 after 4096 bytes.
std::string frame(std::string_view data, bool first)
{
    // The end byte depends on the size alone, not on whether more data follows, so a last frame of
    // exactly 4096 bytes also ends in 0x17.
    return (first ? "\x06" : "") + rawFrame(data, data.size(), data.size() == 4096 ? kEtb : kEtx);
}

// Test data in which frames differ from each other. i * 7 alone repeats every 256 bytes, so all
// full frames would be equal; i / 251 shifts the pattern. Byte 0 is 0, byte 4096 is 16 and byte
// 8192 is 32, so a lost, doubled or swapped frame shows in the image.
std::string image(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

class Firmware : public ModemFixture {
protected:
    // One knock, heard at once as the modem is on: a second one would
    // bring a second greeting.
    void knock(std::string_view expected)
    {
        peer.send("D");
        ASSERT_TRUE(peer.waitFor(expected, kTimeout)) << peer.received();
    }

    void enterLoader()
    {
        sim.powerOn();
        knock("HKestrun Vexomet");
        // The rest of the greeting line has to be in before the buffer is cleared, or its late
        // bytes would be taken for the answer to the first frame.
        ASSERT_TRUE(peer.waitUntil([](const std::string& text) { return text.ends_with("\r\n"); }, kTimeout));
        peer.clearReceived();
    }

    // Sends one frame and returns the loader's one-byte answer (0 for none).
    char sendFrame(const std::string& bytes)
    {
        // Without this, an earlier answer still in the buffer would satisfy the wait at once.
        peer.clearReceived();
        peer.send(bytes);
        return peer.waitUntil([](const std::string& text) { return !text.empty(); }, kTimeout) ? peer.received()[0]
                                                                                                : '\0';
    }

    // Sends a file as the tool does; the answer of each frame.
    std::string sendFile(const std::string& file)
    {
        std::string answers;
        // Only the first piece gets the 0x06, and the last one may be shorter: 4097 bytes give
        // frames of 4096 and 1. A refusal does not stop the loop, so the result has one answer for
        // each frame; an empty file sends nothing.
        for (std::size_t at = 0; at < file.size(); at += 4096)
            answers += sendFrame(frame(std::string_view(file).substr(at, 4096), at == 0));
        return answers;
    }
};

struct FileCase {
    const char* name;
    std::size_t size;
    // One character for each frame, so its length is also the number of frames expected.
    std::string ends;  // end bytes of the frames
};

void PrintTo(const FileCase& c, std::ostream* out)
{
    *out << c.name;
}

// Firmware already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class FirmwareFile : public Firmware, public ::testing::WithParamInterface<FileCase> {};

// Whatever the file's length, the image is everything acknowledged and the
// transfer is complete: no 0x03 frame is needed when the last frame is full.
TEST_P(FirmwareFile, ArrivesWholeInAcknowledgedFrames)
{
    const FileCase& c = GetParam();
    enterLoader();
    const std::string file = image(c.size);
    ASSERT_EQ(sendFile(file), std::string(c.ends.size(), kAck));
    EXPECT_EQ(sim.firmwareImage(), file);
    EXPECT_TRUE(sim.firmwareComplete());
    std::string ends;
    for (const FirmwareFrame& received : sim.firmwareFrames())
        ends += static_cast<char>(received.endByte);
    EXPECT_EQ(ends, c.ends);
    // There is one entry for the bytes before each frame and one for those after the last. Two
    // full frames therefore expect "\x06", "" and "".
    std::vector<std::string> cleanGaps(c.ends.size() + 1);
    cleanGaps[0] = "\x06";
    EXPECT_EQ(sim.firmwareGaps(), cleanGaps);
}

// The sizes lie around the frame limit, where the end byte and the number of frames change.
INSTANTIATE_TEST_SUITE_P(
    Sizes, FirmwareFile,
    ::testing::Values(FileCase{"OneShortFrame", 100, {kEtx}},
                      FileCase{"OneFullFrame", 4096, {kEtb}},
                      FileCase{"FullThenOneByte", 4097, {kEtb, kEtx}},
                      FileCase{"TwoFullFrames", 8192, {kEtb, kEtb}}),
    [](const auto& info) { return std::string(info.param.name); });

struct FrameCase {
    const char* name;
    // Raw bytes, so that a case can break one rule of the format and keep the others.
    std::string bytes;  // the first frame, after its 0x06
    char answer;
};

void PrintTo(const FrameCase& c, std::ostream* out)
{
    *out << c.name;
}

class FirmwareFrameRule : public Firmware, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(FirmwareFrameRule, EndByteFollowsTheLength)
{
    enterLoader();
    EXPECT_EQ(sendFrame("\x06" + GetParam().bytes), GetParam().answer);
    // Both sides must agree: the image stays empty exactly when the frame was not acknowledged.
    EXPECT_EQ(sim.firmwareImage().empty(), GetParam().answer != kAck);
}

const std::string kFull = image(4096);
const std::string kShort = image(100);

std::string corrupted(std::string frame)
{
    // The check byte is second to last, just before the end byte. Flipping one bit leaves length
    // and end byte correct, so a refusal can only be due to the check.
    frame[frame.size() - 2] ^= 0x01;  // the check byte
    return frame;
}

// LengthZero has the right check byte, 0, and the right end byte, so only its length is wrong.
// LengthOver4096 announces 0x1001, which is 4097, and sends nothing after it: the loader must
// refuse on the length alone, without waiting for data.
INSTANTIATE_TEST_SUITE_P(
    Frames, FirmwareFrameRule,
    ::testing::Values(FrameCase{"FullEndsInEtb", rawFrame(kFull, 4096, kEtb), kAck},
                      FrameCase{"FullEndingInEtx", rawFrame(kFull, 4096, kEtx), kNak},
                      FrameCase{"ShortEndsInEtx", rawFrame(kShort, 100, kEtx), kAck},
                      FrameCase{"ShortEndingInEtb", rawFrame(kShort, 100, kEtb), kNak},
                      FrameCase{"OtherEndByte", rawFrame(kShort, 100, 0x04), kNak},
                      FrameCase{"BadCheck", corrupted(rawFrame(kShort, 100, kEtx)), kNak},
                      FrameCase{"LengthZero", rawFrame("", 0, kEtx), kNak},
                      FrameCase{"LengthOver4096", std::string("\x02\x10\x01", 3), kNak}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Firmware, PlannedNakAndBadCheckAreRefused)
{
    // Frames are counted from 1, so this refuses the second one, which is index 1 in the recorded
    // list.
    sim.nakFrame(2);
    enterLoader();
    const std::string file = image(3 * 4096);
    EXPECT_EQ(sendFrame(frame(file.substr(0, 4096), true)), kAck);
    EXPECT_EQ(sendFrame(frame(file.substr(4096, 4096), false)), kNak);
    EXPECT_EQ(sendFrame(corrupted(frame(file.substr(8192, 4096), false))), kNak);

    EXPECT_EQ(sim.firmwareImage(), file.substr(0, 4096)) << "refused frames are not kept";
    EXPECT_FALSE(sim.firmwareComplete());
    const auto frames = sim.firmwareFrames();
    ASSERT_EQ(frames.size(), 3u);
    // The planned refusal hit a good frame and the other a damaged one; checkOk tells the two
    // apart, although both were answered with 0x15.
    EXPECT_TRUE(frames[1].checkOk);
    EXPECT_FALSE(frames[2].checkOk);
}

TEST_F(Firmware, RecordsEveryByteBetweenFrames)
{
    enterLoader();
    const std::string file = image(4096 + 10);
    // A first frame without its 0x06, then stray bytes and a second 0x06.
    EXPECT_EQ(sendFrame(frame(file.substr(0, 4096), false)), kAck);
    // Bytes outside a frame do not spoil the transfer: they are noted in the gap before the next
    // start byte, and the frame is still accepted.
    EXPECT_EQ(sendFrame("x\x06" + frame(file.substr(4096), false)), kAck);
    peer.send("\x05");
    // A lone byte gets no answer to wait for, so the simulator's own record is polled until the
    // byte has arrived.
    ASSERT_TRUE(sim.waitUntil([&] { return sim.firmwareGaps().back() == "\x05"; }, kTimeout));
    EXPECT_EQ(sim.firmwareGaps(), (std::vector<std::string>{"", "x\x06", "\x05"}));
    EXPECT_EQ(sim.firmwareImage(), file);
}

// The loader's traps, each from power-on.
TEST_F(Firmware, TwoLineGreetingComesInOneWrite)
{
    sim.setTraps({.twoLineGreeting = true});
    sim.powerOn();
    knock("HKestrun Vexomet");
    ASSERT_TRUE(peer.waitFor("\r\nReady for image, 4096 bytes a frame\r\n", kTimeout)) << peer.received();
    // Exactly two line ends, so the greeting was not sent twice and no third line follows.
    EXPECT_EQ(std::count(peer.received().begin(), peer.received().end(), '\n'), 2);
}

TEST_F(Firmware, WrongBannerFirstThenTheRightOneAfterAKnock)
{
    sim.setTraps({.wrongBannerFirst = true});
    sim.powerOn();
    // Waits for the line end only, since the greeting's name is wrong on this first knock and is
    // checked in the next line.
    knock("\r\n");
    EXPECT_TRUE(peer.received().starts_with("HKestrun Vexomat")) << peer.received();
    EXPECT_TRUE(peer.staysQuiet(100ms)) << "the loader waits for the tool";
    peer.clearReceived();
    knock("\r\n");
    EXPECT_TRUE(peer.received().starts_with("HKestrun Vexomet")) << peer.received();
}

TEST_F(Firmware, HInPowerOnNoiseBeforeTheFirstGreetingOnly)
{
    sim.setTraps({.hInPowerOnNoise = true});
    sim.powerOn();
    knock("HKestrun Vexomet");
    const std::size_t greeting = peer.received().find("HKestrun Vexomet");
    // The greeting has an H of its own, so the first H found must lie before the place where the
    // greeting starts.
    EXPECT_LT(peer.received().find('H'), greeting) << "an 'H' of noise comes first";
    ASSERT_TRUE(peer.waitUntil([](const std::string& text) { return text.ends_with("\r\n"); }, kTimeout));
    peer.clearReceived();
    knock("\r\n");
    // The second greeting starts at the first byte received, which shows that the noise does not
    // come back.
    EXPECT_TRUE(peer.received().starts_with("HKestrun Vexomet")) << peer.received();
}

TEST_F(Firmware, SilentFrameIsReceivedButNeverAnswered)
{
    sim.setTraps({.silentFrame = 2});
    enterLoader();
    const std::string file = image(2 * 4096);
    EXPECT_EQ(sendFrame(frame(file.substr(0, 4096), true)), kAck);
    peer.clearReceived();
    // Sent directly because sendFrame would wait the full timeout for an answer that does not
    // come. The simulator's record shows when the frame has arrived.
    peer.send(frame(file.substr(4096), false));
    ASSERT_TRUE(sim.waitUntil([&] { return sim.firmwareFrames().size() == 2; }, kTimeout));
    EXPECT_TRUE(peer.staysQuiet(100ms)) << peer.received();
    // An answer of 0 in the record means that none was sent, although the check was good.
    EXPECT_EQ(sim.firmwareFrames()[1].answer, 0);
    EXPECT_TRUE(sim.firmwareFrames()[1].checkOk);
    EXPECT_EQ(sim.firmwareImage(), file.substr(0, 4096)) << "only what was acknowledged";
    EXPECT_FALSE(sim.firmwareComplete());
}

// A transfer that stops in the middle of a frame has not reached the loader.
TEST_F(Firmware, FrameCutShortIsNotComplete)
{
    enterLoader();
    const std::string file = image(4096 + 100);
    EXPECT_EQ(sendFrame(frame(file.substr(0, 4096), true)), kAck);
    EXPECT_TRUE(sim.firmwareComplete()) << "so far, all that was sent arrived";
    const std::string second = frame(file.substr(4096), false);
    // The second frame has 105 bytes, 100 of data and 5 around them, so 50 bytes end inside its
    // data. The transfer, complete a moment ago, must now count as incomplete.
    peer.send(std::string_view(second).substr(0, 50));
    ASSERT_TRUE(sim.waitUntil([&] { return !sim.firmwareComplete(); }, kTimeout));
    // The other 55 bytes finish the same frame: the loader has to join what arrives in separate
    // writes and not start again.
    peer.send(std::string_view(second).substr(50));
    ASSERT_TRUE(sim.waitUntil([&] { return sim.firmwareComplete(); }, kTimeout));
    EXPECT_EQ(sim.firmwareImage(), file);
}

}  // namespace
