#pragma once

namespace quillon {

// The window timers of the conversation.
inline constexpr int TIMER_PROBE = 100;
inline constexpr int TIMER_TIMED_SEND = 101;
inline constexpr int TIMER_KNOCK = 102;
inline constexpr int TIMER_RECEIVE = 103;

}  // namespace quillon
