#include "pages/pagescrollarea.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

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
