#include "app/focuschain.h"

#include <QWidget>

#include <vector>

namespace quillon {

namespace {

// Not only the Tab stops of the moment: radio buttons move their one Tab stop to the checked one.
// A widget that hands its focus on (the text field of an editable list) takes no place of its own.
bool TakesFocus(const QWidget* widget)
{
    return widget->focusPolicy() != Qt::NoFocus && !widget->focusProxy();
}

void AppendFocusTakers(QWidget* widget, std::vector<QWidget*>& takers)
{
    if (TakesFocus(widget)) {
        takers.push_back(widget);
        return;
    }
    // Every widget of a window is in its focus chain, so one round finds all takers inside.
    for (QWidget* next = widget->nextInFocusChain(); next != widget; next = next->nextInFocusChain()) {
        if (widget->isAncestorOf(next) && TakesFocus(next))
            takers.push_back(next);
    }
}

}  // namespace

void SetFocusChain(std::span<QWidget* const> widgets)
{
    std::vector<QWidget*> takers;
    for (QWidget* widget : widgets)
        AppendFocusTakers(widget, takers);
    for (std::size_t i = 1; i < takers.size(); ++i)
        QWidget::setTabOrder(takers[i - 1], takers[i]);
}

}  // namespace quillon
