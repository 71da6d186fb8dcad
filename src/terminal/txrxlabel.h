#pragma once
#include <QLabel>

namespace quillon {

// The byte counter label: shows "Tx: N, Rx: N" (counts past 2 GiB included) and reports double-clicks (they reset the counters).
class TxRxLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    void ShowTxRx(qint64 tx, qint64 rx);

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

}  // namespace quillon
