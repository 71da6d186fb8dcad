#pragma once

#include "sim/output_queue.h"

#include <chrono>
#include <optional>
#include <string>

namespace quillon::sim {

// Tells the escape "---" from data by the silence around it: three dashes
// alone, the first after at least the guard time without a byte, each of
// the others within the guard time of the one before, and the guard time
// without a byte after the third. Anything else, "----" or "---\r\n"
// included, is data.
class EscapeWatch {
public:
    explicit EscapeWatch(std::chrono::milliseconds guard);

    // Takes one received byte and returns the bytes now known to be data. In
    // data mode (`hold`) the dashes of a possible escape are held back until
    // that is decided; otherwise every byte comes straight back.
    std::string take(char byte, TimePoint now, bool hold);

    struct Outcome {
        bool escape;       // "---" stood alone
        std::string data;  // otherwise the held dashes, which were data after all
    };
    // Decides once the guard time after the last dash has passed.
    std::optional<Outcome> settle(TimePoint now);
    TimePoint deadline() const;  // when settle() has work; TimePoint::max() when none

    void forget();  // drops a possible escape, as when the mode changes

private:
    std::chrono::milliseconds guard_;
    std::optional<TimePoint> lastByte_;
    int dashes_ = 0;    // of a possible escape
    std::string held_;  // those of them held back
};

}  // namespace quillon::sim
