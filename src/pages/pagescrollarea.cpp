#include "pages/pagescrollarea.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace quillon {

namespace {

// The scroll area sets the page step to the visible height at every resize; the page keeps its own.
class FixedStepScrollBar : public QScrollBar {
public:
    explicit FixedStepScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent)
    {
        setSingleStep(PageScrollArea::kLineStep);
        setPageStep(PageScrollArea::kPageStep);
    }

protected:
    void sliderChange(SliderChange change) override
    {
        if (change == SliderStepsChange &&
            (singleStep() != PageScrollArea::kLineStep || pageStep() != PageScrollArea::kPageStep)) {
            setSingleStep(PageScrollArea::kLineStep);
            setPageStep(PageScrollArea::kPageStep);
            return;
        }
        QScrollBar::sliderChange(change);
    }
};

}  // namespace

PageScrollArea::PageScrollArea(QWidget* parent) : QScrollArea(parent)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::ClickFocus);
    setVerticalScrollBar(new FixedStepScrollBar(this));
}

QSize PageScrollArea::sizeHint() const
{
    // QScrollArea keeps the size its page had when it was first asked, before the page's texts
    // were set, and caps the width; the window sizes its parameter column after the texts, and a
    // page scrolls up and down only.
    const int line = fontMetrics().height();
    const QSize page = widget() ? widget()->sizeHint() : QSize(12 * line, 8 * line);
    const QSize size = page + QSize(2 * frameWidth() + verticalScrollBar()->sizeHint().width(), 2 * frameWidth());
    return {size.width(), std::min(size.height(), 24 * line)};
}

void PageScrollArea::wheelEvent(QWheelEvent* event)
{
    QScrollBar* bar = verticalScrollBar();
    const int delta = event->angleDelta().y();
    if (bar->maximum() <= bar->minimum() || delta == 0) {
        QScrollArea::wheelEvent(event);
        return;
    }
    bar->triggerAction(delta < 0 ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub);
    event->accept();
}

void PageScrollArea::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    QScrollArea::mousePressEvent(event);
}

}  // namespace quillon
