#include "pages/pagescrollarea.h"

#include <QEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

namespace quillon {

PageScrollArea::PageScrollArea(QWidget* parent) : QScrollArea(parent)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::ClickFocus);
    FollowFont();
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

void PageScrollArea::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        FollowFont();
    QScrollArea::changeEvent(event);
}

// The scroll bar turns a wheel notch (high-resolution wheels in proportion) into the desktop's
// lines per notch times this step, and never more than a page.
void PageScrollArea::FollowFont()
{
    verticalScrollBar()->setSingleStep(fontMetrics().lineSpacing());
}

void PageScrollArea::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    QScrollArea::mousePressEvent(event);
}

}  // namespace quillon
