#pragma once
// How each kind of parameter control is filled from a listing value.
#include <span>
#include <string_view>

class QComboBox;
class QLineEdit;
class QString;
class QWidget;

namespace quillon {

class IpAddressControl;

// Refills the list and selects the item at `index` (which item a listing value selects is the
// row's rule, SelectedIndex); -1 or an index past the items: no selection. Items are shown as the
// modem's 8-bit text.
void FillIndexCombo(QComboBox* combo, std::span<const std::string_view> items, int index);
// "Disable" and "Enable" in the current language, the one at `index` selected (SwitchIndex).
void FillSwitchCombo(QComboBox* combo, int index);
// Gives the items whose words come from the string tables (a switch's) in the current language;
// the selection stays and no signal of a user's choice is sent. Other items keep their words.
void RelabelComboItems(QComboBox* combo);
void SetIpControl(IpAddressControl* ipControl, std::string_view value);
void SetEditText(QLineEdit* edit, std::string_view value);

// The text of an edit or IP address control; empty for any other widget.
QString ControlText(const QWidget* control);

}  // namespace quillon
