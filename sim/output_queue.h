#pragma once

#include <chrono>
#include <deque>
#include <string>
#include <string_view>

namespace quillon::sim {

using SimClock = std::chrono::steady_clock;
using TimePoint = SimClock::time_point;

// What the modem has said but not yet put on the line, first in, first out,
// each piece with the earliest time it may leave. A delay holds back
// everything behind it, as it would in a modem with one serial transmitter.
class OutputQueue {
public:
    // Queues bytes to leave `delay` after whatever is queued before them.
    void push(std::string_view bytes, TimePoint now, std::chrono::milliseconds delay = {});

    // Everything due at `now`, within what the line rate lets through.
    std::string takeDue(TimePoint now);
    // Returns bytes the line did not accept to the front of the queue.
    void putBack(std::string bytes, TimePoint now);

    bool empty() const { return pieces_.empty(); }
    TimePoint nextDue() const;  // TimePoint::max() when empty
    void clear();

    // Cuts every later message into pieces of `bytes` with `gap` between
    // them; 0 bytes sends messages whole.
    void setSplit(std::size_t bytes, std::chrono::milliseconds gap);
    // Paces output at 10 bits per byte; 0 sends as fast as the line takes.
    void setLineRate(int baud);

private:
    struct Piece {
        TimePoint due;
        std::string bytes;
    };
    std::deque<Piece> pieces_;
    TimePoint tailDue_{};
    TimePoint lineFreeAt_{};
    std::size_t splitBytes_ = 0;
    std::chrono::milliseconds splitGap_{};
    std::chrono::nanoseconds byteTime_{};
};

}  // namespace quillon::sim
