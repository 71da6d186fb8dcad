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

void FillIndexCombo(QComboBox* combo, std::span<const std::string_view> items, int index)
{
    combo->clear();
    for (std::string_view item : items)
        combo->addItem(DeviceText(item));
    combo->setCurrentIndex(index >= 0 && std::size_t(index) < items.size() ? index : -1);
}

void FillSwitchCombo(QComboBox* combo, int index)
{
    combo->clear();
    combo->addItem(LoadText(171));
    combo->addItem(LoadText(172));
    combo->setCurrentIndex(index);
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
