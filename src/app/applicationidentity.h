#pragma once

namespace quillon {

// The names the window's settings, its desktop entry and its icon are found by. Call it once the
// application object exists.
void SetApplicationIdentity();

}  // namespace quillon
