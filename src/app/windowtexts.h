#pragma once
// Which text each control of the main window shows, in the order the texts are applied.
#include <span>

namespace quillon {

struct ControlText {
    int control;
    int text;  // kStateText: the caption follows the state (port open, device entered)
};

inline constexpr int kStateText = 0;

std::span<const ControlText> WindowTexts();

// The caption is text 117, a hyphen and this mark.
inline constexpr char kVersionMark[] = "v2.0(1426)-(QLN1425)";

}  // namespace quillon
