// The rows of the Server, Base and Quick-setup pages as data: what a listing value selects or
// shows and what a change sends, read and written without any widget, as a tool without a window
// would.
#include "control/jobtypes.h"
#include "resources/loadtext.h"
#include "settings/devicesettings.h"
#include "settings/guiderows.h"
#include "settings/pagerowcases.h"
#include "settings/serverrows.h"
#include "settings/showvalue.h"
#include "settings/workingrows.h"
#include "settings/writeifchanged.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace quillon;
using namespace quillon::test;

namespace {

// Any page other than Server or Base falls through to the Quick-setup rows, so a further page
// needs a branch of its own.
std::span<const ParamRow> RowsOf(int page)
{
    return page == kServerPage ? ServerRows() : page == kBasePage ? WorkingRows() : GuideRows();
}

// Returns a pointer into the page's own row table, not a copy, or null when no row has the
// control; the caller has to check before using it.
const ParamRow* RowOf(const PageRowCase& c)
{
    const auto rows = RowsOf(c.page);
    const auto found = std::find_if(rows.begin(), rows.end(), [&](const ParamRow& row) { return row.control == c.control; });
    return found == rows.end() ? nullptr : &*found;
}

// What a drop-down row's items read as; a Switch shows the two words.
std::string_view ItemText(const ParamRow& row, int index)
{
    // The position is the index a Switch uses, 0 for off and 1 for on, so the order is fixed. The
    // array is static because the returned view may point to its words.
    static constexpr std::string_view kSwitch[] = {"Disable", "Enable"};
    const auto items = row.kind == ParamKind::Switch ? std::span<const std::string_view>(kSwitch) : row.items;
    // "(none)" is both the text for an index without an item, such as -1, and the mark at which
    // ItemIndex stops.
    return index >= 0 && std::size_t(index) < items.size() ? items[std::size_t(index)] : "(none)";
}

// The reverse of ItemText, with -1 for an unknown item. It walks up from 0 until "(none)" comes
// back, so a real item with that text would end the search early.
int ItemIndex(const ParamRow& row, std::string_view item)
{
    for (int index = 0; ItemText(row, index) != "(none)"; ++index)
        if (ItemText(row, index) == item)
            return index;
    return -1;
}

class PageRows : public testing::TestWithParam<std::tuple<PageRowCase, bool>> {
protected:
    // The expected job labels are the English ones, and the language is a thread setting that
    // another test may have left on Chinese.
    void SetUp() override { SetThreadLanguage(Language::English); }
};

TEST_P(PageRows, ListingValueShownAndChangeWritten)
{
    const auto& [c, reversed] = GetParam();
    const ParamRow* row = RowOf(c);
    // Ends the test before the null pointer is used; a case whose control has no row fails here.
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->kind, c.kind);
    EXPECT_EQ(row->listingLabel, c.listingLabel);
    EXPECT_EQ(row->format, c.format);
    EXPECT_EQ(row->jobType, c.job);
    EXPECT_EQ(JobLabel(*row), c.jobLabel);
    // The worker commits the job's parameter: the job code names the row's slot.
    EXPECT_EQ(ParameterNameForJob(row->jobType), CommandName(row->format));

    const QByteArray listing = PageRowListing(reversed);
    std::string value;
    // The view is given the length explicitly and does not own its bytes, so the listing has to
    // outlive it.
    ASSERT_TRUE(FindShowValue(std::string_view(listing.constData(), std::size_t(listing.size())), row->listingLabel, value));
    const std::string_view slot = CommandName(row->format);
    DeviceSettings store;
    QByteArray command;
    if (IsDropDown(row->kind)) {
        const int index = SelectedIndex(*row, value);
        EXPECT_EQ(ItemText(*row, index), c.shown);
        // Remembering the listed selection first gives the store something to compare with:
        // collecting the same index must then report no change, and only a different one yields a
        // command.
        store.RememberIndex(slot, index);
        EXPECT_FALSE(CollectIndex(store, slot, index, row->commands, row->format, command));
        const int changed = ItemIndex(*row, c.changed);
        // A changed item that the row does not offer gives -1, which must not be passed on as a
        // selection.
        ASSERT_GE(changed, 0);
        ASSERT_TRUE(CollectIndex(store, slot, changed, row->commands, row->format, command));
    } else {
        const QByteArray shown = ShownBytes(*row, value);
        EXPECT_EQ(shown, c.shown);
        // The text path follows the same steps with bytes: remember what is shown, collect it
        // unchanged for nothing, then collect the change.
        store.RememberText(slot, shown);
        EXPECT_FALSE(CollectText(store, slot, shown, row->format, command));
        ASSERT_TRUE(CollectText(store, slot, c.changed, row->format, command));
    }
    // The Quick-setup page collects nothing; the mirrored row it shares the slot with sends this.
    if (c.command) {
        EXPECT_EQ(command, c.command);
    }
    // Once the command is committed, the changed value is the known one, so collecting it again
    // must send nothing.
    store.CommitPending(slot, command);
    QByteArray again;
    const bool sentAgain = IsDropDown(row->kind)
                               ? CollectIndex(store, slot, ItemIndex(*row, c.changed), row->commands, row->format, again)
                               : CollectText(store, slot, c.changed, row->format, again);
    EXPECT_FALSE(sentAgain);
}

// Runs each case against the listing in table order and reversed: 52 cases make 104 tests.
INSTANTIATE_TEST_SUITE_P(EveryRow, PageRows, testing::Combine(testing::ValuesIn(kPageRowCases), testing::Bool()),
                         [](const auto& info) {
                             // The suffix keeps the two runs of a case apart, as 130_1073 and
                             // 130_1073_Reversed.
                             return CaseName(std::get<0>(info.param)) + (std::get<1>(info.param) ? "_Reversed" : "");
                         });

TEST(PageRowTables, EveryRowHasItsCase)
{
    for (int page : {kServerPage, kBasePage, kGuidePage}) {
        const auto cases = std::count_if(std::begin(kPageRowCases), std::end(kPageRowCases),
                                         [&](const PageRowCase& c) { return c.page == page; });
        // Covers the opposite direction from the parameterised test: that one fails for a case
        // without a row, this one for a row added without a case.
        EXPECT_EQ(std::size_t(cases), RowsOf(page).size()) << page;
    }
    // Fixed totals also catch a row removed from the table and from the cases together, which the
    // comparison above would let through.
    EXPECT_EQ(ServerRows().size(), 19u);
    EXPECT_EQ(WorkingRows().size(), 22u);
    EXPECT_EQ(GuideRows().size(), 11u);
}

TEST(PageRowTables, BaseFillsInItsOwnOrder)
{
    std::vector<int> order;
    for (const ParamRow* row : FillOrder(WorkingRows()))
        order.push_back(row->control);
    // The order differs from that of the case table: 1048 is second there but is filled seventh
    // here, after 1081.
    const std::vector<int> expected = {1045, 1052, 1080, 1044, 1046, 1081, 1048, 1049, 1050, 1082, 1053,
                                       1054, 1047, 1055, 1056, 1062, 1058, 1057, 1061, 1059, 1060, 1051};
    EXPECT_EQ(order, expected);
}

TEST(PageRowTables, AFrameFormatItemStandsForItsEntryUnderEitherName)
{
    // Taken by position, so the frame format has to stay the third Quick-setup row; a row inserted
    // before it would point this test at another parameter.
    const ParamRow& frameFormat = GuideRows()[2];
    const struct {
        std::string_view item;
        // The entry's index in the table, shared by both spellings: "7-ODD-1" and "7O1" are both
        // 4. An item the table lacks gives -1.
        int entry;
    } cases[] = {{"8-NON-1", 0}, {"8N1", 0}, {"7-ODD-1", 4}, {"7O1", 4}, {"8N2", 8}, {"7S2", 15}, {"9N1", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(TableIndexOfItem(frameFormat, c.item), c.entry) << c.item;
    // Every template item names an entry of the table.
    for (std::string_view item : GuideTemplateSerialModes)
        EXPECT_GE(TableIndexOfItem(frameFormat, item), 0) << item;
}

}  // namespace
