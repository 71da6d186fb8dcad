// Firmware upload through the whole window against the simulated modem's loader: the image
// arrives whole, refusals, a wrong banner, unplugging and stopping end the transfer cleanly.
#include "app/simwindowfixture.h"
#include "core/hexdump.h"
#include "support/ptypair.h"
#include "support/qtprinters.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace quillon;
using namespace std::chrono_literals;

namespace {

// With a short knock and loader banner wait.
constexpr ProtocolTimes kFastLoader{1500ms, 20ms, 10ms, 1000ms, 300ms, 50ms, 300ms};

// The pattern steps by 13 per byte and repeats after 256 bytes, and 4096 is a multiple of 256, so
// by itself it would make all full frames alike. The i / 4099 term shifts it: the first frame
// starts 0, 13, 26, 39 and the second 0, 13, 26, 40. A frame repeated or taken out of order
// therefore shows when the received image is compared.
QByteArray Image(qsizetype bytes)
{
    QByteArray image(bytes, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes; ++i)
        image[i] = char((i * 13 + i / 4099) & 0xFF);
    return image;
}

class UpgradeEndToEnd : public SimWindowTest {
protected:
    UpgradeEndToEnd() : SimWindowTest(kFastLoader) {}

    void SetUp() override
    {
        // The base builds the window that Control looks into, so it has to run before the click.
        SimWindowTest::SetUp();
        Control<QRadioButton>(1008)->click();
    }

    QPushButton* UpgradeButton() { return Control<QPushButton>(1111); }
    // The name is the same each time, so a second call in a test replaces the first image. The
    // file closes as the function returns, so the caller finds the bytes on disk.
    QString WriteImage(const QByteArray& image)
    {
        const QString path = folder.filePath("modem-fw.bin");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(image);
        return path;
    }
    // Opens the simulated modem's port, chooses `image` and presses Upgrade.
    void StartUpgrade(const QByteArray& image)
    {
        // The Upgrade button needs both an open port and an acceptable path, hence this order
        // before the check that it is enabled. The click only asks for the transfer, and the
        // running state may follow later, so it is waited for.
        Open();
        Control<QLineEdit>(1039)->setText(WriteImage(image));
        ASSERT_TRUE(UpgradeButton()->isEnabled());
        UpgradeButton()->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->modem().UpgradeRunning(); }, 3000));
    }
    // A transfer of four frames whose second the loader never answers: it stays mid-way.
    void HoldAtTheSecondFrame()
    {
        // The trap is set before power-on, so it is in place when the loader starts. Frame 1 is
        // answered and frame 2 is recorded without an answer, which leaves the window waiting with
        // two of the four frames unsent.
        sim::ModemTraps traps;
        traps.silentFrame = 2;
        modem.setTraps(traps);
        StartUpgrade(Image(4 * 4096));
        modem.powerOn();
        ASSERT_TRUE(FramesReceived(2));
    }
    bool FramesReceived(std::size_t frames)
    {
        // The count is a lower bound, and a frame counts once it has been received, answered or
        // not. qWaitFor keeps the event loop running, so the window goes on sending meanwhile.
        return QTest::qWaitFor([&] { return modem.firmwareFrames().size() >= frames; }, 5000);
    }
    // The transfer ended: knocking stopped, the caption is back, the path may be changed again.
    void ExpectStopped()
    {
        // Whether the button is enabled is left to the caller, because it depends on how the
        // transfer ended: it is disabled after an unplugged port or a deleted image.
        EXPECT_FALSE(window->modem().UpgradeRunning());
        EXPECT_EQ(window->modem().TransferState(), UpgradeState::Off);
        EXPECT_FALSE(window->modem().TimerActive(TIMER_KNOCK));
        EXPECT_EQ(UpgradeButton()->text(), "Upgrade");
        EXPECT_TRUE(Control<QLineEdit>(1039)->isEnabled());
        EXPECT_TRUE(Control<QPushButton>(1110)->isEnabled());
    }

    QTemporaryDir folder;
};

TEST_F(UpgradeEndToEnd, WholeImageReachesTheLoader)
{
    // 12411 bytes make three full frames and a last one with the remaining 123 bytes, hence the 4
    // in the console line and in the progress range.
    const QByteArray image = Image(3 * 4096 + 123);
    StartUpgrade(image);
    EXPECT_EQ(UpgradeButton()->text(), "Stop");
    EXPECT_FALSE(Control<QLineEdit>(1039)->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(1110)->isEnabled());
    EXPECT_TRUE(Console().contains("Frame number: 4 \n"));
    modem.powerOn();

    ASSERT_TRUE(ConsoleHas("Upgrade success"));
    EXPECT_EQ(QByteArray::fromStdString(modem.firmwareImage()), image);
    EXPECT_TRUE(modem.firmwareComplete());
    // Four frames leave five gaps: one before the first frame, three between frames and one after
    // the last. The first holds the single byte 0x06, and the others must be empty, so a stray
    // byte between frames fails here even if the image arrives whole. The size is asserted first
    // because the entries are then indexed.
    const std::vector<std::string> gaps = modem.firmwareGaps();
    ASSERT_EQ(gaps.size(), 5u);
    EXPECT_EQ(gaps[0], "\x06");
    for (std::size_t i = 1; i < gaps.size(); ++i)
        EXPECT_EQ(gaps[i], "") << i;
    auto* progress = Control<QProgressBar>(1112);
    EXPECT_EQ(progress->maximum(), 4);
    EXPECT_EQ(progress->value(), 4);
    // The loader's banner follows the OK, and each answered frame adds one "#", so four of them
    // stand before the success line. A completed transfer does not print the exit line that a
    // stopped one does.
    EXPECT_TRUE(Console().contains("Connect to device... \nOK\nHKestrun Vexomet"));
    EXPECT_TRUE(Console().contains("####\nUpgrade success\n"));
    EXPECT_EQ(Count("Exit from upgrade mode and close the file"), 0);
    ExpectStopped();
}

TEST_F(UpgradeEndToEnd, RefusedFrameEndsTheTransfer)
{
    modem.nakFrame(2);
    StartUpgrade(Image(3 * 4096));
    modem.powerOn();
    ASSERT_TRUE(ConsoleHas("Check error. Stop upgrade."));
    ASSERT_TRUE(ConsoleHas("Exit from upgrade mode and close the file"));
    // Two frames of three mean that the refused one was not sent again and the third never left.
    EXPECT_EQ(modem.firmwareFrames().size(), 2u);
    EXPECT_EQ(Count("Upgrade success"), 0);
    ExpectStopped();
}

TEST_F(UpgradeEndToEnd, WrongBannerKnocksAgainUntilTheRightOne)
{
    sim::ModemTraps traps;
    traps.wrongBannerFirst = true;
    modem.setTraps(traps);
    // 5000 bytes take two frames, 4096 and 904. The modem is powered on once, so the right banner
    // has to be reached by the knocking that goes on after the wrong one.
    const QByteArray image = Image(5000);
    StartUpgrade(image);
    modem.powerOn();
    ASSERT_TRUE(ConsoleHas("Upgrade success"));
    EXPECT_EQ(Count("Protocol error. Please restart the device."), 1);
    EXPECT_EQ(QByteArray::fromStdString(modem.firmwareImage()), image);
}

TEST_F(UpgradeEndToEnd, UnplugMidTransferEndsItOnce)
{
    // A fatal assertion inside a helper leaves only the helper. This wrapper ends the test as
    // well, so the steps below never run without a transfer held mid-way.
    ASSERT_NO_FATAL_FAILURE(HoldAtTheSecondFrame());
    modem.unplug();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->modem().PortIsOpen(); }, 3000));
    // The extra 100 ms let late events arrive, so a second report of the same failure would be
    // counted below.
    QTest::qWait(100);
    EXPECT_EQ(Count("Event exception in the serial port."), 1);
    EXPECT_EQ(Count("Exit from upgrade mode and close the file"), 1);
    ExpectStopped();
    EXPECT_FALSE(UpgradeButton()->isEnabled());
}

TEST_F(UpgradeEndToEnd, StopAfterTheImageWasDeleted)
{
    ASSERT_NO_FATAL_FAILURE(HoldAtTheSecondFrame());
    ASSERT_TRUE(QFile::remove(Control<QLineEdit>(1039)->text()));
    ASSERT_TRUE(UpgradeButton()->isEnabled());
    // While a transfer runs this button stops it, so it stays enabled although its file is gone.
    // The counts are read straight after the click, so the stop has to finish within it.
    UpgradeButton()->click();
    EXPECT_EQ(Count("Exit from upgrade mode and close the file"), 1);
    ExpectStopped();
    // The deleted file cannot be uploaded again.
    EXPECT_FALSE(UpgradeButton()->isEnabled());
    EXPECT_TRUE(boxes.empty());
}

// The stop line does not go on the end of the "#" row, and what the line brings after the stop is
// shown as bytes, not decoded as text.
TEST_F(UpgradeEndToEnd, StopLineHasItsOwnLineAndLaterBytesShowAsHex)
{
    ASSERT_NO_FATAL_FAILURE(HoldAtTheSecondFrame());
    UpgradeButton()->click();
    // The single "#" stands for the first frame; the second was never answered and has no mark.
    EXPECT_TRUE(Console().endsWith("\n#\nExit from upgrade mode and close the file\n")) << Console().toStdString();
    const qsizetype stopped = Console().size();
    modem.sendNoise(20);
    // Two full lines with their newlines are waited for. Splitting at two newlines gives three
    // parts, of which the first two are examined. The length is compared first, so the fixed
    // columns are not read from a shorter line.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Console().size() >= stopped + 2 * (kHexLineLength + 1); }, 3000));
    const QStringList after = Console().sliced(stopped).split(QLatin1Char('\n'));
    ASSERT_EQ(after.size(), 3) << Console().toStdString();
    for (const QString& line : after.first(2))
        EXPECT_TRUE(line.size() == kHexLineLength && line[53] == QLatin1Char('|') && line[75] == QLatin1Char('|'))
            << line.toStdString();
}

TEST_F(UpgradeEndToEnd, SecondPressBeforeTheStartIsIgnored)
{
    // StartUpgrade would wait for the running state, so the steps are written out to put both
    // clicks before the event loop runs again. Once the transfer runs, a press means stop; here
    // the second one must neither stop it nor open the file twice.
    Open();
    Control<QLineEdit>(1039)->setText(WriteImage(Image(100)));
    UpgradeButton()->click();
    UpgradeButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->modem().UpgradeRunning(); }, 3000));
    QTest::qWait(100);
    EXPECT_EQ(Count("Open file:"), 1);
    EXPECT_TRUE(window->modem().UpgradeRunning());
}

TEST_F(UpgradeEndToEnd, ImageEmptiedBeforeThePressIsRefused)
{
    Open();
    const QString path = WriteImage(Image(100));
    Control<QLineEdit>(1039)->setText(path);
    ASSERT_TRUE(UpgradeButton()->isEnabled());
    // The button was enabled for a file of 100 bytes, and the file shrinks without any change in
    // the window. The press itself has to look at the file again.
    QFile::resize(path, 0);
    UpgradeButton()->click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Invalid upgrade file");
    QTest::qWait(100);
    EXPECT_EQ(Count("Open file:"), 0);
    EXPECT_FALSE(UpgradeButton()->isEnabled());
}

TEST_F(UpgradeEndToEnd, PathRules)
{
    const QString image = WriteImage(Image(10));
    const QString other = folder.filePath("fw.Bin");
    QFile::copy(image, other);
    const QString inside = folder.filePath("fw.bin.old");
    QFile::copy(image, inside);
    QDir(folder.path()).mkdir("images.bin");
    struct Case {
        const char* name;
        QString path;
        bool open;
        bool acceptable;
    } cases[] = {
        {"BinFileWithPortOpen", image, true, true},
        {"PortClosed", image, false, false},
        {"MixedCaseExtension", other, true, false},
        {"BinBeforeAnotherExtension", inside, true, true},
        {"Folder", folder.filePath("images.bin"), true, false},
        {"Missing", folder.filePath("none.bin"), true, false},
    };
    test::PtyPair device;
    for (const Case& c : cases) {
        // Button 1006 both opens and closes, so it is clicked only when the port is not yet in the
        // state the case asks for. The second case sets the same text as the first, which makes
        // QLineEdit emit no change, so there the button has to follow the closing of the port.
        if (c.open && !window->modem().PortIsOpen())
            Open(device.slavePath());
        if (!c.open && window->modem().PortIsOpen())
            Control<QPushButton>(1006)->click();
        Control<QLineEdit>(1039)->setText(c.path);
        EXPECT_EQ(window->CheckFirmwarePath(), c.acceptable) << c.name;
        EXPECT_EQ(UpgradeButton()->isEnabled(), c.acceptable) << c.name;
    }
}

TEST_F(UpgradeEndToEnd, GreetingThatNeverEndsStops)
{
    test::PtyPair device;
    Open(device.slavePath());
    Control<QLineEdit>(1039)->setText(WriteImage(Image(10)));
    UpgradeButton()->click();
    // The test plays the loader by hand. It reads one byte at a time until a "D" knock arrives,
    // then sends the right banner followed by 5000 bytes that never complete the greeting.
    ASSERT_TRUE(QTest::qWaitFor([&] { return device.read(1, 1ms) == "D"; }, 3000));
    device.write("HKestrun Vexomet " + QByteArray(5000, 'x'));
    ASSERT_TRUE(ConsoleHas("Upgrade timeout. Stop upgrading."));
    EXPECT_EQ(Count("Exit from upgrade mode and close the file"), 1);
    ExpectStopped();
    // No frame went out.
    EXPECT_FALSE(device.readAvailable().contains('\x02'));
}

TEST_F(UpgradeEndToEnd, ProgressHoldsAnyFrameCount)
{
    auto* progress = Control<QProgressBar>(1112);
    // 70000 lies above the 16-bit range and is shown as it is. 2^40 does not fit the bar's int
    // range, so the values are scaled: half of the frames becomes half of the int maximum,
    // 1073741823.
    window->ShowUpgradeProgress(70000, 70000);
    EXPECT_EQ(progress->maximum(), 70000);
    EXPECT_EQ(progress->value(), 70000);
    const qint64 huge = qint64(1) << 40;
    window->ShowUpgradeProgress(huge / 2, huge);
    EXPECT_EQ(progress->maximum(), std::numeric_limits<int>::max());
    EXPECT_EQ(progress->value(), std::numeric_limits<int>::max() / 2);
}

}  // namespace
