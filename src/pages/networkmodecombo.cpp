#include "pages/networkmodecombo.h"

#include "settings/networkmode.h"
#include "settings/networkmodelist.h"

#include <QComboBox>

namespace quillon {

void FillNetworkModeCombo(QComboBox* combo, const NetworkModeList& list)
{
    combo->clear();
    for (int bit : list.bits) {
        const std::string_view text = kNetworkModes[std::size_t(bit)];
        combo->addItem(QString::fromLatin1(text.data(), qsizetype(text.size())), bit);
    }
    // Adding to an empty list selects its first item; a mode not listed must mean no selection.
    combo->setCurrentIndex(list.SelectedIndex());
}

int SelectedModeBit(const QComboBox* combo)
{
    if (!combo || combo->currentIndex() < 0)
        return -1;
    bool isBit = false;
    const int bit = combo->currentData().toInt(&isBit);
    return isBit ? bit : -1;
}

}  // namespace quillon
