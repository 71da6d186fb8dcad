#pragma once
// The scrolling of a page taller than the tab's area: a line is 10 px, a page 50 px, and one wheel
// message moves one line whatever its size. A click on the page's background gives it the focus,
// so that the keys scroll it as well.
#include <QScrollArea>

namespace quillon {

class PageScrollArea : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int kLineStep = 10;
    static constexpr int kPageStep = 50;

    explicit PageScrollArea(QWidget* parent = nullptr);

    // The page's size as it is now, with room for the vertical scroll bar.
    QSize sizeHint() const override;

protected:
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace quillon
