#pragma once
// The scrolling of a page taller than the tab's area, by the platform's usual steps: an arrow or
// key moves one line of the page's font, the wheel the desktop's number of lines per notch, a
// page step the visible height. A click on the page's background gives it the focus, so that the
// keys scroll it as well.
#include <QScrollArea>

namespace quillon {

class PageScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit PageScrollArea(QWidget* parent = nullptr);

    // The page's size as it is now, with room for the vertical scroll bar.
    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void FollowFont();
};

}  // namespace quillon
