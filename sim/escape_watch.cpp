/*
 * Counts the dashes of a possible escape and, when asked to hold, keeps them back until their
 * meaning is known. take() releases them with the first byte that rules the escape out, while
 * settle() decides by time alone. take() does not check the gap between dashes, so the caller must
 * run settle() at deadline(), before passing on a later byte.
 */
#include "sim/escape_watch.h"

#include <algorithm>

namespace quillon::sim {

// A guard time of 0 would settle every dash at once: one tick is the least.
EscapeWatch::EscapeWatch(std::chrono::milliseconds guard) : guard_(std::max(guard, std::chrono::milliseconds(1))) {}

std::string EscapeWatch::take(char byte, TimePoint now, bool hold)
{
    const bool quietBefore = !lastByte_ || now - *lastByte_ >= guard_;
    lastByte_ = now;
    // A fourth dash fails this test and falls through, so "----" comes out whole as data.
    if (byte == '-' && (dashes_ > 0 ? dashes_ < 3 : quietBefore)) {
        ++dashes_;
        if (hold) {
            held_ += byte;
            return {};
        }
        return std::string(1, byte);
    }
    dashes_ = 0;
    std::string data = std::move(held_) + byte;
    // A moved-from string has no promised content, so it is emptied explicitly.
    held_.clear();
    return data;
}

std::optional<EscapeWatch::Outcome> EscapeWatch::settle(TimePoint now)
{
    if (dashes_ == 0 || now < deadline())
        return std::nullopt;
    Outcome outcome{dashes_ == 3, dashes_ == 3 ? std::string() : std::move(held_)};
    forget();
    return outcome;
}

TimePoint EscapeWatch::deadline() const
{
    return dashes_ > 0 ? *lastByte_ + guard_ : TimePoint::max();
}

void EscapeWatch::forget()
{
    dashes_ = 0;
    held_.clear();
}

}  // namespace quillon::sim
