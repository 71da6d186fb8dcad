#pragma once
// The window's Tab order, set from a list of its controls.
#include <span>

class QWidget;

namespace quillon {

// Makes Tab visit the widgets one after the other. A widget that takes no focus itself (a group,
// the tab sheet) stands for the widgets inside it that do, which keep their order among themselves.
void SetFocusChain(std::span<QWidget* const> widgets);

}  // namespace quillon
