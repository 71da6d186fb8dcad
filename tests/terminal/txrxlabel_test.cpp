#include "terminal/txrxlabel.h"

#include <gtest/gtest.h>

namespace quillon {

// A stream of a few days passes 2 GiB: the counts must keep counting up, not wrap to negative.
TEST(TxRxLabel, ShowsCountsBeyondTwoGibibytes)
{
    TxRxLabel label;
    label.ShowTxRx(qint64(5) << 30, (qint64(1) << 31) + 7);
    EXPECT_EQ(label.text(), "Tx: 5368709120, Rx: 2147483655");
}

}  // namespace quillon
