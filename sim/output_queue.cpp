/*
 * Keeps the modem's output as timed pieces: push() stamps them, takeDue() hands out what may
 * leave, and nextDue() tells when to ask again. Without a line rate, all due pieces leave
 * together. With one, each call releases a small portion and lineFreeAt_ holds back the next.
 */
#include "sim/output_queue.h"

#include <algorithm>

namespace quillon::sim {

void OutputQueue::push(std::string_view bytes, TimePoint now, std::chrono::milliseconds delay)
{
    if (bytes.empty())
        return;
    // With the tail due at 100 ms, a push at 20 ms delayed by 50 is due at 150.
    TimePoint due = std::max(now, tailDue_) + delay;
    const std::size_t pieceSize = splitBytes_ > 0 ? splitBytes_ : bytes.size();
    for (std::size_t at = 0; at < bytes.size(); at += pieceSize) {
        if (at > 0)
            due += splitGap_;
        pieces_.push_back({due, std::string(bytes.substr(at, pieceSize))});
    }
    tailDue_ = due;
}

std::string OutputQueue::takeDue(TimePoint now)
{
    std::string out;
    if (byteTime_.count() == 0) {
        while (!pieces_.empty() && pieces_.front().due <= now) {
            out += pieces_.front().bytes;
            pieces_.pop_front();
        }
        return out;
    }
    if (pieces_.empty() || pieces_.front().due > now || lineFreeAt_ > now)
        return out;
    // About 10 ms of line time per call keeps the pacing smooth without a
    // wake-up for every byte.
    const auto budget = std::max<std::size_t>(1, std::chrono::milliseconds(10) / byteTime_);
    Piece& head = pieces_.front();
    out = head.bytes.substr(0, budget);
    head.bytes.erase(0, out.size());
    if (head.bytes.empty())
        pieces_.pop_front();
    lineFreeAt_ = now + byteTime_ * static_cast<long>(out.size());
    return out;
}

void OutputQueue::putBack(std::string bytes, TimePoint now)
{
    if (!bytes.empty())
        pieces_.push_front({now, std::move(bytes)});
}

TimePoint OutputQueue::nextDue() const
{
    if (pieces_.empty())
        return TimePoint::max();
    return std::max(pieces_.front().due, lineFreeAt_);
}

void OutputQueue::clear()
{
    pieces_.clear();
    // Otherwise the next push would still queue behind the discarded output.
    tailDue_ = {};
}

void OutputQueue::setSplit(std::size_t bytes, std::chrono::milliseconds gap)
{
    splitBytes_ = bytes;
    splitGap_ = gap;
}

void OutputQueue::setLineRate(int baud)
{
    byteTime_ = baud > 0 ? std::chrono::nanoseconds(10'000'000'000LL / baud) : std::chrono::nanoseconds{};
}

}  // namespace quillon::sim
