#include "app/pagemirror.h"

#include "pages/cdialogconfigex.h"
#include "pages/cdialogguide.h"
#include "pages/cdialogserver.h"
#include "pages/cdialogworking.h"
#include "pages/paramcontrols.h"
#include "pages/paramwidgets.h"
#include "settings/devicetext.h"
#include "settings/guiderows.h"

#include <QComboBox>
#include <QLineEdit>

namespace quillon {

namespace {

constexpr MirrorPair kPairs[] = {
    {1062, CDialogWorking::kTemplate, 1045}, {1063, CDialogWorking::kTemplate, 1044},
    {1064, CDialogWorking::kTemplate, 1046}, {1065, CDialogWorking::kTemplate, 1049},
    {1066, CDialogWorking::kTemplate, 1050}, {1068, CDialogServer::kTemplate, 1074},
    {1069, CDialogServer::kTemplate, 1075},  {1070, CDialogServer::kTemplate, 1076},
    {1071, CDialogServer::kTemplate, 1077},  {1073, CDialogWorking::kTemplate, 1053},
    {1074, CDialogWorking::kTemplate, 1054},
};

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
    return kPairs;
}

PageMirror::PageMirror(const PageOf& pageOf, QObject* parent) : QObject(parent)
{
    CDialogConfigEx* guide = pageOf(CDialogGuide::kTemplate);
    if (!guide)
        return;
    for (const MirrorPair& pair : kPairs) {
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
