#pragma once
// The network-mode drop-down: its items are the modes a modem supports, each carrying its bit.
class QComboBox;

namespace quillon {

struct NetworkModeList;

// Refills the list with the modes of `list` and selects its mode; none when the mode is not listed.
void FillNetworkModeCombo(QComboBox* combo, const NetworkModeList& list);
// The bit of the selected mode; -1 without a selection.
int SelectedModeBit(const QComboBox* combo);

}  // namespace quillon
