#include "app/pagemirror.h"

#include "pages/cdialogconfigex.h"
#include "pages/cdialogguide.h"
#include "pages/cdialogserver.h"
#include "pages/cdialogworking.h"
#include "pages/paramcontrols.h"
#include "pages/paramwidgets.h"
#include "settings/devicetext.h"
#include "settings/guiderows.h"
#include "settings/serverrows.h"
#include "settings/workingrows.h"

#include <QComboBox>
#include <QLineEdit>

#include <vector>

namespace quillon {

namespace {

// Each Quick-setup field mirrors the Server or Base field that writes the same parameter.
std::vector<MirrorPair> PairsOfGuideRows()
{
    const std::pair<int, std::span<const ParamRow>> owners[] = {
        {CDialogServer::kTemplate, ServerRows()}, {CDialogWorking::kTemplate, WorkingRows()}};
    std::vector<MirrorPair> pairs;
    for (const ParamRow& guide : GuideRows())
        for (const auto& [page, rows] : owners)
            for (const ParamRow& row : rows)
                if (row.format == guide.format)
                    pairs.push_back({guide.control, page, row.control});
    return pairs;
}

// Selects on `to` the item `from` shows: the same text, or the same table entry under its other
// name (the frame format's command word before the first listing, its listed text after). A list
// that holds neither gets the row's items, as a fill would give them.
void CopySelection(const ParamRow& row, const QComboBox* from, QComboBox* to)
{
    const QString item = from->currentText();
    const int entry = TableIndexOfItem(row, DeviceBytes(item).toStdString());
    if (entry < 0) {
        to->setCurrentIndex(to->findText(item));
        return;
    }
    for (std::span<const std::string_view> names : {row.items, row.commands}) {
        if (std::size_t(entry) >= names.size())
            continue;
        if (const int index = to->findText(DeviceText(names[std::size_t(entry)])); index >= 0) {
            to->setCurrentIndex(index);
            return;
        }
    }
    FillIndexCombo(to, row.items, entry);
}

}  // namespace

std::span<const MirrorPair> MirrorPairs()
{
    static const std::vector<MirrorPair> pairs = PairsOfGuideRows();
    return pairs;
}

PageMirror::PageMirror(const PageOf& pageOf, QObject* parent) : QObject(parent)
{
    CDialogConfigEx* guide = pageOf(CDialogGuide::kTemplate);
    if (!guide)
        return;
    for (const MirrorPair& pair : MirrorPairs()) {
        CDialogConfigEx* page = pageOf(pair.pageTemplate);
        const ParamRow* row = RowOfControl(GuideRows(), pair.guideControl);
        QWidget* guideField = guide->control(pair.guideControl);
        QWidget* pageField = page ? page->control(pair.pageControl) : nullptr;
        if (!row || !guideField || !pageField)
            continue;
        Connect(*row, guideField, pageField);
        Connect(*row, pageField, guideField);
    }
}

void PageMirror::Connect(const ParamRow& row, QWidget* from, QWidget* to)
{
    if (auto* edit = qobject_cast<QLineEdit*>(from)) {
        auto* other = qobject_cast<QLineEdit*>(to);
        connect(edit, &QLineEdit::textEdited, other, &QLineEdit::setText);
    } else if (auto* list = qobject_cast<QComboBox*>(from)) {
        auto* other = qobject_cast<QComboBox*>(to);
        connect(list, &QComboBox::activated, other, [row, list, other] { CopySelection(row, list, other); });
    }
}

}  // namespace quillon
