#pragma once

namespace quillon {

// Which program of the modem the window talks to: its configuration program, the device behind it
// (the serial terminal), or its firmware loader.
enum class WorkingMode { Config = 0, Communication = 1, Upgrade = 2 };

}  // namespace quillon
