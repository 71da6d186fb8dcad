#include "settings/networkmodelist.h"

#include "settings/listingnumber.h"
#include "settings/networkmode.h"
#include "settings/showvalue.h"

#include <algorithm>
#include <string>

namespace quillon {

int NetworkModeList::SelectedIndex() const
{
    const auto found = std::find(bits.begin(), bits.end(), selectedBit);
    return selectedBit < 0 || found == bits.end() ? -1 : int(found - bits.begin());
}

NetworkModeList MakeNetworkModeList(std::uint32_t mask, int mode)
{
    NetworkModeList list;
    for (int bit = 0; bit < int(std::size(kNetworkModes)); ++bit) {
        if ((mask >> bit) & 1U) {
            list.bits.push_back(bit);
            if (bit == mode)
                list.selectedBit = bit;
        }
    }
    return list;
}

std::optional<NetworkModeList> ReadNetworkModeList(std::string_view listing)
{
    std::string support;
    std::string mode;
    if (!FindShowValue(listing, kNetworkSupportLabel, support) || !FindShowValue(listing, kNetworkModeLabel, mode))
        return std::nullopt;
    return MakeNetworkModeList(HexMask(support), DecimalValue(mode));
}

}  // namespace quillon
