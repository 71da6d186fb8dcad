/*
 * Sends a firmware image to the modem's loader, driven by received bytes and one timer. It knocks
 * with 'D' until an 'H' comes, checks the banner, collects the greeting up to its CR LF, then
 * sends one frame per acknowledgement. Open must succeed before each Start, because only Open
 * resets the frame count and sets the sizes that the later steps rely on. OnByte returns false
 * once the transfer is over, and `finished` then tells success from failure.
 */
#include "upgrade/firmwaretransfer.h"

#include "core/debugtrace.h"
#include "resources/loadtext.h"
#include "upgrade/firmwareframe.h"

#include <algorithm>

namespace quillon {

bool HasFirmwareName(const QString& path)
{
    return path.contains(QLatin1String(".bin")) || path.contains(QLatin1String(".BIN"));
}

namespace {
constexpr unsigned char kGreetingStart = 'H';
constexpr unsigned char kFrameAck = 0x05;
constexpr unsigned char kFrameNak = 0x15;
}  // namespace

FirmwareTransfer::OpenResult FirmwareTransfer::Open(const QString& path)
{
    image.close();
    image.setFileName(path);
    // Frame by frame from the file itself, so that a file that changes underway shows at once.
    if (!image.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return OpenResult::Failed;
    // An empty image would end the transfer as a success with nothing sent.
    if (image.size() <= 0) {
        image.close();
        return OpenResult::Empty;
    }
    imageBytes = image.size();
    frameCount = FirmwareFrameCount(imageBytes);
    framesSent = 0;
    ackCount = 0;
    return OpenResult::Opened;
}

void FirmwareTransfer::Start()
{
    DebugTrace("Start send D");
    state = UpgradeState::Knocking;
    finished = false;
    link.StartKnockTimer(times.knockPeriod);
}

// The last acknowledgement closes the image, so one that is still open here means the transfer was
// cut short, and only then does the message appear.
void FirmwareTransfer::Stop()
{
    state = UpgradeState::Off;
    link.StopKnockTimer();
    if (image.isOpen()) {
        link.Info(LoadText(245));
        image.close();
    }
}

void FirmwareTransfer::Knock()
{
    link.SendToPort("D");
    // Each knock arms the timer for the next one.
    link.StartKnockTimer(times.knockPeriod);
}

void FirmwareTransfer::OnKnockTimer()
{
    switch (state) {
    case UpgradeState::Knocking:
        Knock();
        break;
    case UpgradeState::Banner:
        // The 'H' was not followed by the loader's banner in time.
        state = UpgradeState::Knocking;
        link.Alert(LoadText(282));
        Knock();
        break;
    default:
        break;
    }
}

bool FirmwareTransfer::OnByte(unsigned char byte)
{
    DebugTrace("CURRENT_STATE %d,%d,%c", int(state), int(state == UpgradeState::Transfer ? ackCount : greeting.size()),
               byte);
    switch (state) {
    case UpgradeState::Knocking:
        if (byte == kGreetingStart) {
            greeting = QByteArray(1, char(byte));
            state = UpgradeState::Banner;
            // The same timer now limits the wait for the banner; when it runs out, OnKnockTimer
            // goes back to knocking.
            link.StartKnockTimer(times.bannerWait);
            DebugTrace("Get %c", byte);
        }
        return true;
    case UpgradeState::Banner:
        return OnBannerByte(byte);
    case UpgradeState::Greeting:
        return OnGreetingByte(byte);
    case UpgradeState::Transfer:
        return OnTransferByte(byte);
    case UpgradeState::Off:
        break;
    }
    return true;
}

void FirmwareTransfer::Collect(unsigned char byte)
{
    // Bytes past the limit are dropped, so a banner that never matches is ended by the timer.
    if (greeting.size() < kGreetingLimit)
        greeting.append(char(byte));
}

// The banner is checked from the byte after it on, so at least one byte must follow it.
bool FirmwareTransfer::OnBannerByte(unsigned char byte)
{
    Collect(byte);
    // Index 0 holds the 'H', so the banner is compared from index 1.
    if (greeting.size() > kBanner.size() + 1 && QByteArrayView(greeting).sliced(1, kBanner.size()) == kBanner) {
        DebugTrace("Stop send D");
        link.StopKnockTimer();
        state = UpgradeState::Greeting;
        link.Info(LoadText(205));
        link.Progress(0, frameCount);
    }
    return true;
}

bool FirmwareTransfer::OnGreetingByte(unsigned char byte)
{
    // Checked before the append, so a CR LF that fills the last place still counts.
    if (greeting.size() >= kGreetingLimit) {
        link.Alert(LoadText(206));
        return false;
    }
    greeting.append(char(byte));
    if (!greeting.endsWith("\r\n"))
        return true;
    link.Info(QStringLiteral("OK"));
    link.Info(QString::fromLatin1(greeting));
    state = UpgradeState::Transfer;
    ackCount = 0;
    if (!SendNextFrame())
        return false;
    link.Progress(0, frameCount);
    return true;
}

bool FirmwareTransfer::OnTransferByte(unsigned char byte)
{
    // A refused frame is not sent again; it ends the transfer.
    if (byte == kFrameNak) {
        link.Alert(LoadText(207));
        return false;
    }
    if (byte != kFrameAck)
        return true;
    ++ackCount;
    link.Progress(ackCount, frameCount);
    link.Mark();
    // One frame is under way at a time, and the acknowledgement of the last one ends the transfer.
    if (ackCount < frameCount)
        return SendNextFrame();
    image.close();
    ackCount = 0;
    finished = true;
    link.Info(QLatin1Char('\n') + LoadText(208));
    return false;
}

bool FirmwareTransfer::SendNextFrame()
{
    // For 10000 bytes in three frames, the third gets 10000 - 2 * 4096 = 1808.
    const qint64 wanted = std::min<qint64>(kFirmwareFrameBytes, imageBytes - framesSent * kFirmwareFrameBytes);
    QByteArray data(qsizetype(std::max<qint64>(wanted, 0)), Qt::Uninitialized);
    // A file that shrank or cannot be read ends the transfer: a short frame would pass for its end.
    if (wanted <= 0 || image.read(data.data(), wanted) != wanted) {
        link.Alert(LoadText(1461));
        return false;
    }
    if (!link.SendToPort(BuildFirmwareFrame(data, framesSent == 0)))
        return false;
    // Counted only once the link has taken the frame; a count of 0 marks the first frame, which
    // carries the extra leading byte.
    ++framesSent;
    return true;
}

}  // namespace quillon
