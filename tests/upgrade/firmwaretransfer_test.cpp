// The loader protocol's tool side on its own: frames byte for byte, the banner and greeting
// states, acknowledgements, refusals and the image file's faults.
#include "resources/loadtext.h"
#include "support/qtprinters.h"
#include "upgrade/firmwareframe.h"
#include "upgrade/firmwaretransfer.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

using namespace quillon;
using namespace std::chrono_literals;

namespace {

class RecordingLink : public TransferLink {
public:
    bool SendToPort(QByteArrayView bytes) override
    {
        sent += bytes.toByteArray();
        return accept;
    }
    void StartKnockTimer(std::chrono::milliseconds period) override { timer = period; }
    void StopKnockTimer() override { timer = 0ms; }
    void Info(const QString& line) override { lines.push_back(line); }
    void Alert(const QString& line) override { alerts.push_back(line); }
    void Mark() override { ++marks; }
    void Progress(qint64 acknowledged, qint64 frames) override
    {
        progress = {acknowledged, frames};
        reports.push_back(progress);
    }

    QByteArray sent;
    bool accept = true;
    std::chrono::milliseconds timer{0};
    QStringList lines;
    QStringList alerts;
    int marks = 0;
    // Starts at -1, since a real report may well begin at zero acknowledged frames.
    std::pair<qint64, qint64> progress{-1, -1};
    std::vector<std::pair<qint64, qint64>> reports;
};

// Patterned bytes, so that a frame cut in the wrong place shows.
QByteArray Image(qsizetype bytes)
{
    QByteArray image(bytes, Qt::Uninitialized);
    // 4096 is a multiple of 256, so i * 7 alone would give every frame the same data. The i / 251
    // term shifts the pattern: byte 0 is 0, while byte 4096 is 16.
    for (qsizetype i = 0; i < bytes; ++i)
        image[i] = char((i * 7 + i / 251) & 0xFF);
    return image;
}

// The frames the loader must see, written out independently of the frame builder.
QByteArray ExpectedWire(const QByteArray& image)
{
    QByteArray wire("\x06");
    for (qsizetype at = 0; at < image.size(); at += 4096) {
        const QByteArray data = image.mid(at, 4096);
        wire += '\x02';
        // The length goes high byte first and counts the data only: 4096 is sent as 0x10 0x00,
        // 4095 as 0x0F 0xFF.
        wire += char(data.size() >> 8);
        wire += char(data.size() & 0xFF);
        wire += data;
        unsigned char check = 0;
        for (char byte : data)
            check ^= static_cast<unsigned char>(byte);
        wire += char(check);
        // The closing byte depends on the frame's size, not on its place. An image of 8192 bytes
        // ends both frames with 0x17, while 4097 bytes give one 0x17 frame and then a one-byte
        // frame closed by 0x03.
        wire += data.size() == 4096 ? '\x17' : '\x03';
    }
    return wire;
}

class FirmwareTransferTest : public testing::Test {
protected:
    // The tests compare whole message texts, so the language must be fixed before any line is
    // produced.
    void SetUp() override { SetThreadLanguage(Language::English); }

    QString WriteImage(const QByteArray& image)
    {
        const QString path = folder.filePath("fw.bin");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(image);
        return path;
    }
    // Opens `image` and knocks.
    void Start(const QByteArray& image)
    {
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_EQ(transfer.Open(WriteImage(image)), FirmwareTransfer::OpenResult::Opened);
        transfer.Start();
    }
    // Bytes from the loader; false when the transfer ended on one of them.
    bool Feed(QByteArrayView bytes)
    {
        // Bytes after the one that ended the transfer are not delivered. A plain literal is cut at
        // its first zero byte, so input containing 0x00 has to come as a QByteArray with an
        // explicit size.
        for (char byte : bytes)
            if (!transfer.OnByte(static_cast<unsigned char>(byte)))
                return false;
        return true;
    }
    void Greet()
    {
        // The line feed completes the greeting, and with it the first frame goes out, so after
        // this call the loader owes an acknowledgement.
        ASSERT_TRUE(Feed("HKestrun Vexomet boot loader\r\n"));
        ASSERT_EQ(transfer.State(), UpgradeState::Transfer);
    }

    QTemporaryDir folder;
    RecordingLink link;
    // Declared after `link`, which it is constructed with. The two durations are the knock period
    // and the longer wait for the rest of the banner.
    FirmwareTransfer transfer{link, {500ms, 2000ms}};
};

TEST(FirmwareFrame, CheckByteIsTheXorOfTheData)
{
    const QByteArray frame = BuildFirmwareFrame("\x01\x02\x04", false);
    // The size is given because the high length byte is zero and would end the string early. The
    // check byte is 1 ^ 2 ^ 4 = 7.
    EXPECT_EQ(frame, QByteArray("\x02\x00\x03\x01\x02\x04\x07\x03", 8));
    EXPECT_EQ(FirmwareFrameCount(0), 0);
    // A started frame counts as a whole one. The next line needs 64-bit arithmetic: 2^40 / 2^12 =
    // 2^28.
    EXPECT_EQ(FirmwareFrameCount(4097), 2);
    EXPECT_EQ(FirmwareFrameCount(qint64(1) << 40), qint64(1) << 28);
}

class FrameSizes : public FirmwareTransferTest, public testing::WithParamInterface<int> {};

// One 0x05 per frame: the wire holds exactly the frames, 0x06 only before the first.
TEST_P(FrameSizes, WholeImageByteForByte)
{
    const QByteArray image = Image(GetParam());
    Start(image);
    Greet();
    const qint64 frames = FirmwareFrameCount(image.size());
    // Starts at 1 because the last acknowledgement is the one that ends the transfer and makes
    // Feed return false. With a single frame the loop does not run.
    for (qint64 i = 1; i < frames; ++i)
        ASSERT_TRUE(Feed("\x05"));
    EXPECT_FALSE(Feed("\x05"));
    EXPECT_EQ(link.sent, ExpectedWire(image));
    EXPECT_EQ(link.marks, frames);
    EXPECT_EQ(link.progress, std::make_pair(frames, frames));
    EXPECT_EQ(link.lines.last(), "\nUpgrade success");
    EXPECT_TRUE(link.alerts.isEmpty());
    // The image is closed already: stopping adds no closing line.
    transfer.Stop();
    EXPECT_FALSE(link.lines.contains("Exit from upgrade mode and close the file"));
}

// Sizes on both sides of the frame boundary, giving 1, 1, 1, 2 and 2 frames.
INSTANTIATE_TEST_SUITE_P(Bytes, FrameSizes, testing::Values(1, 4095, 4096, 4097, 8192));

TEST_F(FirmwareTransferTest, KnocksUntilTheLoaderGreets)
{
    Start(Image(10));
    EXPECT_EQ(link.timer, 500ms);
    transfer.OnKnockTimer();
    transfer.OnKnockTimer();
    EXPECT_EQ(link.sent, "DD");
    // Noise before the 'H' is no greeting.
    ASSERT_TRUE(Feed(QByteArray("\xff\x00xyz", 5)));
    EXPECT_EQ(transfer.State(), UpgradeState::Knocking);
    ASSERT_TRUE(Feed("H"));
    EXPECT_EQ(transfer.State(), UpgradeState::Banner);
    EXPECT_EQ(link.timer, 2000ms);
    // The banner alone is not enough: one more byte must follow it.
    ASSERT_TRUE(Feed("Kestrun Vexomet"));
    EXPECT_EQ(transfer.State(), UpgradeState::Banner);
    ASSERT_TRUE(Feed(" "));
    EXPECT_EQ(transfer.State(), UpgradeState::Greeting);
    EXPECT_EQ(link.timer, 0ms);
    EXPECT_EQ(link.lines.last(), "Connect to device... ");
    ASSERT_TRUE(Feed("v1\r\n"));
    EXPECT_EQ(link.lines.mid(link.lines.size() - 2), QStringList({"OK", "HKestrun Vexomet v1\r\n"}));
    EXPECT_EQ(link.sent, "DD" + ExpectedWire(Image(10)));
}

// The owner bounds each wait on the loader; it hears of every one, the first frame's included.
TEST_F(FirmwareTransferTest, EveryWaitOnTheLoaderIsReported)
{
    using Reports = std::vector<std::pair<qint64, qint64>>;
    Start(Image(2 * 4096));
    ASSERT_TRUE(Feed("H"));
    EXPECT_TRUE(link.reports.empty());
    ASSERT_TRUE(Feed("Kestrun Vexomet "));
    // The first report comes with the wait for the greeting's end, before any frame is sent; the
    // second comes with the first frame, still at zero acknowledged.
    EXPECT_EQ(link.reports, (Reports{{0, 2}}));
    const qsizetype beforeFrame = link.sent.size();
    ASSERT_TRUE(Feed("v1\r\n"));
    EXPECT_GT(link.sent.size(), beforeFrame);
    EXPECT_EQ(link.reports, (Reports{{0, 2}, {0, 2}}));
    ASSERT_TRUE(Feed("\x05"));
    EXPECT_FALSE(Feed("\x05"));
    EXPECT_EQ(link.reports, (Reports{{0, 2}, {0, 2}, {1, 2}, {2, 2}}));
}

TEST_F(FirmwareTransferTest, WrongBannerKnocksAgainAfterTheWait)
{
    Start(Image(10));
    ASSERT_TRUE(Feed("HKestrun Vexomat loader\r\n"));
    EXPECT_EQ(transfer.State(), UpgradeState::Banner);
    // In the banner state the same timer call means that the wait ran out: it raises the alert,
    // knocks at once and returns to the short period.
    transfer.OnKnockTimer();
    EXPECT_EQ(link.alerts, QStringList({"Protocol error. Please restart the device."}));
    EXPECT_EQ(transfer.State(), UpgradeState::Knocking);
    EXPECT_EQ(link.sent, "D");
    EXPECT_EQ(link.timer, 500ms);
}

TEST_F(FirmwareTransferTest, BannerStateKeepsAtMostTheGreetingLimit)
{
    Start(Image(10));
    // Overlong input is dropped here and the state stays, because the banner wait still bounds it.
    // Once the banner has matched, the same excess ends the transfer, as the next test shows.
    ASSERT_TRUE(Feed("H" + QByteArray(3 * FirmwareTransfer::kGreetingLimit, 'x')));
    EXPECT_EQ(transfer.State(), UpgradeState::Banner);
    EXPECT_EQ(transfer.Collected(), FirmwareTransfer::kGreetingLimit);
}

TEST_F(FirmwareTransferTest, GreetingThatNeverEndsStops)
{
    Start(Image(10));
    ASSERT_TRUE(Feed("HKestrun Vexomet "));
    EXPECT_FALSE(Feed(QByteArray(FirmwareTransfer::kGreetingLimit, 'x')));
    EXPECT_EQ(link.alerts, QStringList({"Upgrade timeout. Stop upgrading."}));
    EXPECT_TRUE(link.sent.isEmpty());
    transfer.Stop();
    EXPECT_EQ(link.lines.last(), "Exit from upgrade mode and close the file");
}

TEST_F(FirmwareTransferTest, RefusedFrameStopsAndOtherBytesChangeNothing)
{
    Start(Image(3 * 4096));
    Greet();
    ASSERT_TRUE(Feed("\x05"));
    const QByteArray before = link.sent;
    // None of these bytes counts as an acknowledgement or a refusal, not even 0x06, which the tool
    // itself sends before the first frame.
    ASSERT_TRUE(Feed(QByteArray("\x00\x06\x41\xff", 4)));
    EXPECT_EQ(link.sent, before);
    EXPECT_EQ(transfer.Acknowledged(), 1);
    EXPECT_FALSE(Feed("\x15"));
    EXPECT_EQ(link.alerts, QStringList({"Check error. Stop upgrade."}));
}

TEST_F(FirmwareTransferTest, EmptyOrMissingImageIsRefused)
{
    EXPECT_EQ(transfer.Open(WriteImage({})), FirmwareTransfer::OpenResult::Empty);
    EXPECT_EQ(transfer.Open(folder.filePath("missing.bin")), FirmwareTransfer::OpenResult::Failed);
}

TEST_F(FirmwareTransferTest, ImageThatShrankEndsWithARedLineAndNoShortFrame)
{
    const QByteArray image = Image(2 * 4096 + 100);
    Start(image);
    Greet();
    // The first frame is already out. Of the second frame's 4096 bytes only 10 remain, and these
    // must not be sent as a short final frame.
    QFile::resize(folder.filePath("fw.bin"), 4096 + 10);
    const QByteArray first = link.sent;
    EXPECT_FALSE(Feed("\x05"));
    EXPECT_EQ(link.sent, first);
    EXPECT_EQ(link.alerts, QStringList({"The firmware file could not be read whole, stop upgrading"}));
}

TEST_F(FirmwareTransferTest, FrameThePortDidNotTakeEndsTheTransfer)
{
    Start(Image(10));
    // Set after Start(), so the refusal first shows when the finished greeting triggers sending.
    link.accept = false;
    EXPECT_FALSE(Feed("HKestrun Vexomet\r\n"));
}

}  // namespace
