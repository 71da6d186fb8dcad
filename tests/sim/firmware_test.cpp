#include "modem_fixture.h"

namespace {

constexpr char kAck = 0x05;
constexpr char kNak = 0x15;

// A frame as the tool builds it.
std::string frame(std::string_view data, bool first)
{
    std::string bytes;
    if (first)
        bytes += '\x06';
    bytes += '\x02';
    bytes += static_cast<char>(data.size() >> 8);
    bytes += static_cast<char>(data.size() & 0xFF);
    bytes += data;
    char check = 0;
    for (const char byte : data)
        check ^= byte;
    bytes += check;
    bytes += data.size() == 4096 ? '\x17' : '\x03';
    return bytes;
}

std::string image(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

class Firmware : public ModemFixture {
protected:
    void enterLoader()
    {
        sim.powerOn();
        ASSERT_TRUE(peer.probeUntil("D", "HKestrun Vexomet", kTimeout)) << peer.received();
        ASSERT_TRUE(peer.waitFor("\r\n", kTimeout));
        peer.clearReceived();
    }

    // Sends one frame and returns the loader's one-byte answer (0 for none).
    char sendFrame(const std::string& bytes)
    {
        peer.clearReceived();
        peer.send(bytes);
        return peer.waitUntil([](const std::string& text) { return !text.empty(); }, kTimeout) ? peer.received()[0]
                                                                                                : '\0';
    }
};

TEST_F(Firmware, ImageArrivesWholeInAcknowledgedFrames)
{
    enterLoader();
    const std::string file = image(2 * 4096 + 1);  // two full frames and one of a single byte
    for (std::size_t at = 0; at < file.size(); at += 4096)
        ASSERT_EQ(sendFrame(frame(std::string_view(file).substr(at, 4096), at == 0)), kAck) << "frame at " << at;
    EXPECT_EQ(sim.firmwareImage(), file);
    EXPECT_TRUE(sim.firmwareComplete());
}

TEST_F(Firmware, PlannedNakAndBadCheckAreRefused)
{
    sim.nakFrame(2);
    enterLoader();
    const std::string file = image(3 * 4096);
    EXPECT_EQ(sendFrame(frame(file.substr(0, 4096), true)), kAck);
    EXPECT_EQ(sendFrame(frame(file.substr(4096, 4096), false)), kNak);

    std::string corrupt = frame(file.substr(8192, 4096), false);
    corrupt[corrupt.size() - 2] ^= 0x01;  // the check byte
    EXPECT_EQ(sendFrame(corrupt), kNak);

    EXPECT_EQ(sim.firmwareImage(), file.substr(0, 4096)) << "refused frames are not kept";
    EXPECT_FALSE(sim.firmwareComplete());
}

}  // namespace
