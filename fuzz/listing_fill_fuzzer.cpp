// The listing codec over a whole page fill: the input is the reply to "AT+SHOW", filled into every
// page's rows in the pages' own fill order, remembered as the device's values and collected.
// Checked: what the device lists is no change to write back; a listing over other values writes
// each changed row once, as one command of that row with no line break inside it; a NUL ends the
// listing, whatever follows it.
#include "fuzzcheck.h"
#include "fuzzsupport.h"
#include "settings/devicesettings.h"
#include "settings/pagerows.h"
#include "settings/paramstate.h"
#include "settings/paramvalues.h"
#include "settings/writeifchanged.h"

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

using namespace quillon;

namespace {

// The pages after a device that listed "0" for every label: what the input is then filled over.
// Filled once; each run starts from a copy and a store that remembers the same values.
const ParamValues& ZeroPages()
{
    static const ParamValues pages = [] {
        std::string listing = "+SHOW:\r\n";
        for (std::string_view label : ListingLabels())
            listing.append(label).append(": 0\r\n");
        ParamValues values;
        DeviceSettings store;
        values.FillAndRemember(listing, store);
        return values;
    }();
    return pages;
}

bool HasLineBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

bool SameEntries(const ParamValues& a, const ParamValues& b)
{
    const auto left = a.Entries();
    const auto right = b.Entries();
    for (std::size_t i = 0; i < left.size(); ++i) {
        const ParamState& x = left[i].state;
        const ParamState& y = right[i].state;
        if (x.index != y.index || x.text != y.text || x.modeBits != y.modeBits || left[i].listed != right[i].listed)
            return false;
    }
    return true;
}

void CheckNoLineBreakInValues(const ParamValues& values)
{
    for (const ParamEntry& entry : values.Entries())
        FUZZ_CHECK(!HasLineBreak(View(entry.state.text)), "row \"%s\" holds a line break",
                   entry.row->listingLabel.data());
}

// One command per changed row: "AT+NAME=" of that row, its argument, and CR LF only at the end.
void CheckCommands(const std::vector<ParamChange>& changes)
{
    std::set<const ParamRow*> rows;
    for (const ParamChange& change : changes) {
        FUZZ_CHECK(rows.insert(change.row).second, "row \"%s\" written twice", change.row->listingLabel.data());
        const std::string_view command = View(change.command);
        const std::string prefix = "AT+" + std::string(CommandName(change.row->format));
        FUZZ_CHECK(command.starts_with(prefix), "\"%s\" is not a command of row \"%s\"", change.command.constData(),
                   change.row->listingLabel.data());
        FUZZ_CHECK(command.ends_with("\r\n"), "\"%s\" does not end in CR LF", change.command.constData());
        FUZZ_CHECK(!HasLineBreak(command.substr(0, command.size() - 2)), "a line break inside \"%s\"",
                   change.command.constData());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view listing(reinterpret_cast<const char*>(data), size);

    // The device's listing, as the pages show it after reading: nothing to write back.
    ParamValues device;
    DeviceSettings deviceStore;
    device.FillAndRemember(listing, deviceStore);
    CheckNoLineBreakInValues(device);
    const std::vector<ParamChange> unchanged = device.Collect(deviceStore);
    FUZZ_CHECK(unchanged.empty(), "%zu writes right after reading the device, the first \"%s\"", unchanged.size(),
               unchanged.empty() ? "" : unchanged.front().command.constData());

    // The same bytes as a settings file over a device that listed zeros: one command per changed row.
    ParamValues pages = ZeroPages();
    DeviceSettings pagesStore;
    for (const ParamEntry& entry : pages.Entries())
        RememberParamState(pagesStore, *entry.row, entry.state);
    const int named = pages.Fill(listing);
    FUZZ_CHECK(named >= 0 && std::size_t(named) <= pages.Entries().size(), "%d rows named", named);
    CheckNoLineBreakInValues(pages);
    CheckCommands(pages.Collect(pagesStore));

    // The listing is a NUL-terminated text: what follows a NUL changes nothing.
    if (const std::size_t nul = listing.find('\0'); nul != std::string_view::npos) {
        ParamValues cut;
        DeviceSettings cutStore;
        cut.FillAndRemember(listing.substr(0, nul), cutStore);
        FUZZ_CHECK(SameEntries(device, cut), "bytes behind a NUL changed the fill");
    }
    return 0;
}
