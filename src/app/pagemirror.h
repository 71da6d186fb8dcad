#pragma once
// The Quick-setup page's fields and the Server and Base page fields they mirror. A user's edit on
// either side is copied to the other at once. Copies listen to the user's own edits only (a typed
// text, a chosen item), so a fill from a listing or a backup, and a copy arriving, never echo.
#include <QObject>

#include <functional>
#include <span>

namespace quillon {

class CDialogConfigEx;
struct ParamRow;

struct MirrorPair {
    int guideControl;  // on the Quick-setup page
    int pageTemplate;  // the page that writes the parameter
    int pageControl;
};

std::span<const MirrorPair> MirrorPairs();

class PageMirror : public QObject {
    Q_OBJECT
public:
    using PageOf = std::function<CDialogConfigEx*(int templateId)>;

    // `pageOf` finds the pages by their template; pairs whose controls are missing are left out.
    explicit PageMirror(const PageOf& pageOf, QObject* parent = nullptr);

private:
    void Connect(const ParamRow& row, QWidget* from, QWidget* to);
};

}  // namespace quillon
