/*
 * Converts between listing values and what the controls show. Filling a list empties it first and
 * then selects by index. A switch's items also keep the number of their text, which
 * RelabelComboItems later uses to load the words again without rebuilding the list.
 */
#include "pages/paramcontrols.h"

#include "pages/ipaddresscontrol.h"
#include "settings/devicetext.h"
#include "settings/ipvalue.h"
#include "settings/paramrow.h"
#include "resources/loadtext.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>

namespace quillon {

namespace {
// Under this role an item keeps the number of the text it shows; the user role is the network
// mode's bit.
constexpr int kTextRole = Qt::UserRole + 1;
}  // namespace

void FillIndexCombo(QComboBox* combo, std::span<const std::string_view> items, int index)
{
    combo->clear();
    for (std::string_view item : items)
        combo->addItem(DeviceText(item));
    // Adding to the empty list has already selected item 0, so no selection must be set
    // explicitly: with three items, index 3 becomes -1 just as a negative one does.
    combo->setCurrentIndex(index >= 0 && std::size_t(index) < items.size() ? index : -1);
}

void FillSwitchCombo(QComboBox* combo, int index)
{
    combo->clear();
    for (int text : kSwitchWordTexts) {
        combo->addItem(LoadText(text));
        combo->setItemData(combo->count() - 1, text, kTextRole);
    }
    combo->setCurrentIndex(index);
}

void RelabelComboItems(QComboBox* combo)
{
    for (int item = 0; item < combo->count(); ++item) {
        // An item filled from device text has nothing under this role and gives an invalid
        // QVariant, which is what keeps its words untouched.
        const QVariant text = combo->itemData(item, kTextRole);
        if (text.isValid())
            combo->setItemText(item, LoadText(text.toInt()));
    }
}

void SetIpControl(IpAddressControl* ipControl, std::string_view value)
{
    ipControl->setAddress(ParseIpAddress(value));
}

void SetEditText(QLineEdit* edit, std::string_view value)
{
    edit->setText(DeviceText(value));
}

QString ControlText(const QWidget* control)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    if (const auto* ip = qobject_cast<const IpAddressControl*>(control))
        return ip->text();
    return {};
}

}  // namespace quillon
