#pragma once
// The tab control of the parameter pages: a row of tabs over stacked pages. Pages change by a mouse
// click on the row or by the desktop's page keys (Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PageDown,
// Ctrl+PageUp) anywhere in the window; never by the wheel. A tab marked unselectable is shown
// disabled and never becomes current.
#include <QWidget>

#include <vector>

class QStackedWidget;
class QTabBar;

namespace quillon {

class CTabSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxPages = 16;

    explicit CTabSheet(QWidget* parent = nullptr);

    // Adds a tab for `page` (the sheet takes it as a child); false and nothing added when the sheet
    // already holds kMaxPages pages.
    bool AppendPage(const QString& title, QWidget* page, int templateId);
    // Sets the title of the tab whose page has `templateId`; nothing when there is none.
    void SetPageTitle(int templateId, const QString& title);
    // An unselectable tab stays in the row, disabled; when it was the current one, the next
    // selectable page is shown instead.
    void SetSelectable(int templateId, bool selectable);
    bool IsSelectable(int templateId) const;
    // Shows the next selectable page after the current one (step 1) or before it (step -1), going
    // round from the last page to the first; nothing when no other page is selectable.
    void ShowNextPage(int step);

    int PageCount() const { return int(entries.size()); }
    QWidget* PageAt(int index) const;
    int CurrentIndex() const;
    QWidget* CurrentPage() const { return PageAt(CurrentIndex()); }
    QTabBar* TabBar() const { return tabs; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int IndexOf(int templateId) const;

    struct Entry {
        QWidget* page;
        int templateId;
    };
    std::vector<Entry> entries;
    QTabBar* tabs = nullptr;
    QStackedWidget* stack = nullptr;
};

}  // namespace quillon
