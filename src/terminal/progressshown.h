#pragma once
#include <QtGlobal>

class QProgressBar;

namespace quillon {

// Shows `done` of `total` on the bar, which counts in int: larger totals are shown in proportion.
void ShowProgress(QProgressBar* bar, qint64 done, qint64 total);

}  // namespace quillon
