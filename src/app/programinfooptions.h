#pragma once

#include <optional>

namespace quillon {

// --help and --version of the window program, answered before any window or display is needed, so
// that both work on a machine without one. Returns the exit status when one of them was given;
// nothing when the window should start (Qt's own options, such as -platform, go on to it).
std::optional<int> AnswerProgramInfoOptions(int argc, char** argv);

}  // namespace quillon
