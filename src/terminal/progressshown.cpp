/*
 * Scales a 64-bit count to the int range of a progress bar.
 */
#include "terminal/progressshown.h"

#include <QProgressBar>

#include <algorithm>
#include <limits>

namespace quillon {

void ShowProgress(QProgressBar* bar, qint64 done, qint64 total)
{
    const qint64 maximum = std::min<qint64>(total, std::numeric_limits<int>::max());
    bar->setRange(0, int(maximum));
    // Half of 8 GiB gives 1073741823 of 2147483647.
    bar->setValue(total > 0 ? int(double(done) * double(maximum) / double(total)) : 0);
}

}  // namespace quillon
