#pragma once
#include <QLabel>

namespace quillon {

// The byte counter label: shows "Tx: %d, Rx: %d" and reports double-clicks (they reset the counters).
class TxRxLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    void ShowTxRx(int tx, int rx);

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

}  // namespace quillon
