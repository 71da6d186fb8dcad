#include "app/ctabsheet.h"

#include <QEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace quillon {

CTabSheet::CTabSheet(QWidget* parent) : QWidget(parent), tabs(new QTabBar(this)), stack(new QStackedWidget(this))
{
    // The wheel over the row, or arrow keys meant for a field, would change pages behind the
    // user's back: the row takes neither, and the page keys work wherever the focus is.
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
    // Shortcuts come before the focused field sees the key, so a drop-down never takes
    // Ctrl+PageDown as its next item. The window's pages are disabled until the modem's settings
    // are read, so the keys cannot wait for the focus to be inside the sheet. They belong to the
    // window, so that they are taken in the modes that hide the sheet as well, doing nothing there.
    const std::pair<QKeySequence, int> pageKeys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1},  // also Ctrl+Shift+Backtab, as X11 sends it
        {QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
        {QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1},
    };
    for (const auto& [key, step] : pageKeys)
        new QShortcut(key, window(), this, [this, step = step] { ShowNextPage(step); }, Qt::WindowShortcut);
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

void CTabSheet::ShowNextPage(int step)
{
    if (!isVisible())
        return;
    const int count = PageCount();
    for (int distance = 1; distance < count; ++distance) {
        const int index = ((CurrentIndex() + step * distance) % count + count) % count;
        if (tabs->isTabEnabled(index)) {
            tabs->setCurrentIndex(index);
            return;
        }
    }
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
