#include "control/replycapture.h"

#include <algorithm>
#include <string_view>

namespace quillon {

void ReplyCapture::BeginWait()
{
    state = ReplyState::Waiting;
    length = 0;
    buffer[0] = '\0';
    expected.clear();
    event.Reset();
}

void ReplyCapture::Cancel()
{
    // A verdict already found stands: the device did confirm the command.
    if (state == ReplyState::Ok || state == ReplyState::Error || state == ReplyState::Overflow)
        return;
    state = ReplyState::Cancelled;
    event.Set();
}

void MatchReply(ReplyCapture& capture)
{
    if (capture.state != ReplyState::Waiting) {
        if (capture.state != ReplyState::Matched)
            capture.length = 0;
        return;
    }
    // A NUL from the line must not hide a verdict behind it.
    std::replace(capture.buffer, capture.buffer + capture.length, '\0', ' ');
    const std::string_view text(capture.buffer, size_t(capture.length));
    const auto contains = [&](std::string_view needle) { return text.find(needle) != std::string_view::npos; };
    ReplyState verdict = ReplyState::Waiting;
    if (!capture.expected.isEmpty()) {
        if (contains(std::string_view(capture.expected.constData(), size_t(capture.expected.size()))))
            verdict = ReplyState::Matched;
    } else if (contains("OK\r\n")) {
        verdict = ReplyState::Ok;
    } else if (contains("ERROR\r\n")) {
        verdict = ReplyState::Error;
    }
    // Only a full capture without its verdict overflows: the batch that fills it may bring the verdict
    // (a power-on banner among boot output comes once, and a late reply must not count as lost).
    if (verdict == ReplyState::Waiting && capture.length >= ReplyCapture::kMaxLength) {
        verdict = ReplyState::Overflow;
        capture.length = 0;
    }
    if (verdict == ReplyState::Waiting)
        return;
    capture.state = verdict;
    capture.event.Set();
}

}  // namespace quillon
