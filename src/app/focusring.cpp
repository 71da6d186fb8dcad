#include "app/focusring.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>

namespace quillon {

FocusRing::FocusRing(QWidget* watched) : QFocusFrame(watched->parentWidget())
{
    hide();  // else it shows with its parent, around nothing
    connect(qApp, &QApplication::focusChanged, this,
            [this, watched = QPointer<QWidget>(watched)](QWidget*, QWidget* now) {
                setWidget(now && now == watched ? now : nullptr);
            });
}

// The frame's mask leaves only the ring around the widget to paint.
void FocusRing::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), palette().color(QPalette::Highlight));
}

}  // namespace quillon
