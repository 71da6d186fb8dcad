#pragma once

#include <chrono>
#include <string>

namespace quillon::sim {

// Replies that a faithful modem may give and a careless tool trips over. All
// are off by default; ModemSimulator::setTraps() switches them.
struct ModemTraps {
    // The reply to "AT+SHOW".
    // Every label that contains another label is listed before it ("Dns
    // Server's Ip" and "Secondary Server's Ip" before "Server's Ip", "Heart
    // Server1's Ip" before "Server1's Ip"), and the first line is COM Fixed
    // Info holding "Work Mode:UDP", the text of a later label. Switching it
    // on stores that value, so that the modem's own answers agree with it.
    bool longerLabelsFirst = false;
    bool withoutShowMarker = false;  // the listing's lines come without "+SHOW:"
    std::string missingParameter{};  // the line of this parameter ("PORT") is left out; empty: none
    bool lineAfterVerdict = false;   // the last line follows "OK\r\n" in the same write, without CR LF
    bool oversizedListing = false;   // more than 8191 bytes come before the verdict

    // The configuration program's banners.
    bool withoutMgsmInit = false;
    std::chrono::milliseconds bannerSplitGap{0};  // each banner in two writes this far apart; 0: whole

    // The firmware loader.
    bool twoLineGreeting = false;   // a second line follows the greeting line in the same write
    bool wrongBannerFirst = false;  // the first greeting after power-on names another loader
    bool hInPowerOnNoise = false;   // noise with an 'H' before the first greeting after power-on
    int silentFrame = 0;            // this frame (1 = first) is received and never answered; 0: none

    // The network-mode support mask "C1" with mode 7: the supported modes 0,
    // 6 and 7 stand at list positions 0, 1 and 2, so a list position sent
    // in place of a bit number is refused. Switching it on stores both values.
    bool scatteredSupportMask = false;

    friend bool operator==(const ModemTraps&, const ModemTraps&) = default;
};

}  // namespace quillon::sim
