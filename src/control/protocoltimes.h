#pragma once
#include <chrono>

namespace quillon {

// The protocol's times; tests pass short ones.
struct ProtocolTimes {
    std::chrono::milliseconds replyTimeout{10000};
    std::chrono::milliseconds quietLine{100};
    std::chrono::milliseconds probePeriod{100};
    std::chrono::milliseconds initBanner{5000};  // "MGSM INIT" after "CONFIGURE PROGRAM"
    std::chrono::milliseconds longestBatch{1000};  // received bytes wait at most this long
    std::chrono::milliseconds knockPeriod{500};    // the firmware loader's "D"
    std::chrono::milliseconds loaderBanner{2000};  // the loader's banner after its 'H'
};

}  // namespace quillon
