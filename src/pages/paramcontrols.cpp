#include "pages/paramcontrols.h"

#include "pages/ipaddresscontrol.h"
#include "settings/devicesettings.h"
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

void FillSwitchCombo(QComboBox* combo, std::string_view value)
{
    combo->clear();
    combo->addItem(LoadText(171));
    combo->addItem(LoadText(172));
    combo->setCurrentIndex(SwitchIndex(value));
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

void RememberControl(const QWidget* control, DeviceSettings& store, std::string_view slot)
{
    if (const auto* combo = qobject_cast<const QComboBox*>(control))
        store.RememberIndex(slot, combo->currentIndex());
    else
        store.RememberText(slot, DeviceBytes(ControlText(control)));
}

}  // namespace quillon
