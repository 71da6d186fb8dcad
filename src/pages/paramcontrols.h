#pragma once
// How each kind of parameter control is filled from a listing value, and how its state is
// remembered as the device's value.
#include <span>
#include <string_view>

class QComboBox;
class QLineEdit;
class QString;
class QWidget;

namespace quillon {

class DeviceSettings;
class IpAddressControl;

// Each empties the list and refills it; an item whose value equals `value` byte for byte is
// selected, none matching leaves no selection (-1). Items are shown as the modem's 8-bit text.
void FillChoiceCombo(QComboBox* combo, std::span<const std::string_view> items, std::string_view value);
void FillMappedCombo(QComboBox* combo, std::span<const std::string_view> values,
                     std::span<const std::string_view> items, std::string_view value);
// Refills the list and selects the item at `index`; -1 or an index past the items: no selection.
void FillIndexCombo(QComboBox* combo, std::span<const std::string_view> items, int index);
// "Disable" for "0", "Enable" for anything else, the words in the current language.
void FillSwitchCombo(QComboBox* combo, std::string_view value);
void SetIpControl(IpAddressControl* ipControl, std::string_view value);
void SetEditText(QLineEdit* edit, std::string_view value);

// The text of an edit or IP address control; empty for any other widget.
QString ControlText(const QWidget* control);

// lastKnown := the control's text (edit, IP address control) or selected index (drop-down).
void RememberControl(const QWidget* control, DeviceSettings& store, std::string_view slot);

}  // namespace quillon
