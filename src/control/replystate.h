#pragma once

namespace quillon {

// Where a command's reply stands: waited for, matched, or its verdict.
enum class ReplyState : int {
    Idle = 0,
    Waiting = 1,
    Matched = 2,
    Ok = 3,
    Error = 4,
    Overflow = 6,
    Cancelled = 7,
};

}  // namespace quillon
