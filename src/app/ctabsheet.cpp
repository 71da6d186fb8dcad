#include "app/ctabsheet.h"

#include <QEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace quillon {

CTabSheet::CTabSheet(QWidget* parent) : QWidget(parent), tabs(new QTabBar(this)), stack(new QStackedWidget(this))
{
    // Keyboard and wheel would change pages behind the user's back; only a click does.
    tabs->setFocusPolicy(Qt::NoFocus);
    tabs->installEventFilter(this);
    tabs->setExpanding(false);
    tabs->setUsesScrollButtons(true);
    stack->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tabs);
    layout->addWidget(stack, 1);
    // The bar never selects a disabled tab, so the page simply follows it.
    connect(tabs, &QTabBar::currentChanged, stack, &QStackedWidget::setCurrentIndex);
}

bool CTabSheet::AppendPage(const QString& title, QWidget* page, int templateId)
{
    if (PageCount() >= kMaxPages)
        return false;
    entries.push_back({page, templateId});
    stack->addWidget(page);
    tabs->addTab(title);
    return true;
}

void CTabSheet::SetPageTitle(int templateId, const QString& title)
{
    const int index = IndexOf(templateId);
    if (index >= 0)
        tabs->setTabText(index, title);
}

void CTabSheet::SetSelectable(int templateId, bool selectable)
{
    const int index = IndexOf(templateId);
    if (index >= 0)
        tabs->setTabEnabled(index, selectable);
}

bool CTabSheet::IsSelectable(int templateId) const
{
    const int index = IndexOf(templateId);
    return index >= 0 && tabs->isTabEnabled(index);
}

QWidget* CTabSheet::PageAt(int index) const
{
    return index >= 0 && index < PageCount() ? entries[size_t(index)].page : nullptr;
}

int CTabSheet::CurrentIndex() const
{
    return stack->currentIndex();
}

bool CTabSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tabs && (event->type() == QEvent::Wheel || event->type() == QEvent::KeyPress))
        return true;
    return QWidget::eventFilter(watched, event);
}

int CTabSheet::IndexOf(int templateId) const
{
    for (int index = 0; index < PageCount(); ++index) {
        if (entries[size_t(index)].templateId == templateId)
            return index;
    }
    return -1;
}

}  // namespace quillon
