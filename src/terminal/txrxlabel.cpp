/*
 * Puts both byte counts into the label's text and passes a double-click on as a signal.
 */
#include "terminal/txrxlabel.h"

namespace quillon {

void TxRxLabel::ShowTxRx(qint64 tx, qint64 rx)
{
    setText(QStringLiteral("Tx: %1, Rx: %2").arg(tx).arg(rx));
}

void TxRxLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLabel::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

}  // namespace quillon
