#pragma once
// A ring in the highlight colour around a widget while it has the focus, for a widget whose style
// marks no focus of its own (a read-only text view shows no caret).
#include <QFocusFrame>

namespace quillon {

class FocusRing : public QFocusFrame {
    Q_OBJECT
public:
    explicit FocusRing(QWidget* watched);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace quillon
