#pragma once
// The tool's side of the modem loader's protocol: knock with "D" until the loader greets with 'H'
// and its banner, wait for the end of the greeting line, then send the image one frame per
// acknowledgement. Widget-free and unlocked: the owner runs every step on one thread (its UI
// thread) under its ReplyLock, so the image file is opened, read and closed by that thread only.
#include "upgrade/transferlink.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

#include <chrono>

namespace quillon {

enum class UpgradeState { Off = 0, Knocking = 1, Banner = 2, Greeting = 3, Transfer = 4 };

// An image is taken only from a file whose path holds ".bin" or ".BIN".
bool HasFirmwareName(const QString& path);

class FirmwareTransfer {
public:
    struct Times {
        std::chrono::milliseconds knockPeriod{500};
        std::chrono::milliseconds bannerWait{2000};  // after the 'H', for the whole banner
    };
    // The loader's banner after its 'H'.
    static constexpr QByteArrayView kBanner = "Kestrun Vexomet";
    // The greeting (and what the banner state keeps meanwhile) stops here.
    static constexpr int kGreetingLimit = 4096;

    enum class OpenResult { Opened, Failed, Empty };

    FirmwareTransfer(TransferLink& link, Times times) : link(link), times(times) {}

    // Opens the image and counts its frames; the state stays Off.
    OpenResult Open(const QString& path);
    qint64 FrameCount() const { return frameCount; }
    // Starts knocking.
    void Start();
    // Back to Off: knocking stops, and an open image is closed with its console line.
    void Stop();

    // Timer 102.
    void OnKnockTimer();
    // One received byte. False when the transfer ended with it (done, refused or failed): the
    // owner then stops the transfer without looking at the rest of the batch.
    bool OnByte(unsigned char byte);

    UpgradeState State() const { return state; }
    // Whether the last transfer sent the whole image and had it acknowledged.
    bool Finished() const { return finished; }
    qint64 Acknowledged() const { return ackCount; }
    // Bytes kept of the greeting so far.
    int Collected() const { return int(greeting.size()); }

private:
    bool OnBannerByte(unsigned char byte);
    bool OnGreetingByte(unsigned char byte);
    bool OnTransferByte(unsigned char byte);
    void Collect(unsigned char byte);
    void Knock();
    // Sends the next frame of the image; false when it could not be read whole or sent.
    bool SendNextFrame();

    TransferLink& link;
    Times times;
    UpgradeState state = UpgradeState::Off;
    QFile image;
    qint64 imageBytes = 0;  // as the file was when opened
    qint64 frameCount = 0;
    qint64 framesSent = 0;
    qint64 ackCount = 0;
    bool finished = false;
    QByteArray greeting;  // 'H', the banner and the rest of the greeting line
};

}  // namespace quillon
