// The settings store and the write-if-changed rule, without any widget.
#include "control/jobtypes.h"
#include "settings/devicesettings.h"
#include "settings/writeifchanged.h"

#include <gtest/gtest.h>

using namespace quillon;

namespace {

// Index and sent text differ on purpose: index 1 sends "3" and index 2 sends "4", so sending the
// index by mistake would show. With three entries, index 3 is the first one out of range.
constexpr std::string_view kKeepValues[] = {"0", "3", "4"};

// Asking for a name that was never stored is allowed and gives empty texts and zeros. The
// comparison with QByteArray() does not tell a null array from an empty one.
TEST(DeviceSettings, SlotsStartEmptyAndAtZero)
{
    DeviceSettings store;
    EXPECT_EQ(store.Text("IPAD").lastKnown, QByteArray());
    EXPECT_EQ(store.Text("IPAD").pending, QByteArray());
    EXPECT_EQ(store.Index("MODE").lastKnown, 0);
    EXPECT_EQ(store.Index("MODE").pending, 0);
}

TEST(CollectText, SameTextGivesNoCommandButStoresPending)
{
    DeviceSettings store;
    // Sets the last known value, which CollectText compares the new text with.
    store.RememberText("PORT", "5001");
    // A marker that must survive: when no command is needed, the output argument is not written,
    // not even cleared.
    QByteArray command = "untouched";
    EXPECT_FALSE(CollectText(store, "PORT", "5001", "AT+PORT=%s\r\n", command));
    EXPECT_EQ(command, "untouched");
    EXPECT_EQ(store.Text("PORT").pending, "5001");
}

TEST(CollectText, DifferentTextGivesTheCommandUntilCommitted)
{
    DeviceSettings store;
    store.RememberText("IPAD", "10.0.0.1");
    QByteArray command;
    ASSERT_TRUE(CollectText(store, "IPAD", "10.0.0.2", "AT+IPAD=%s\r\n", command));
    EXPECT_EQ(command, "AT+IPAD=10.0.0.2\r\n");
    // Collecting alone must not move the last known value. Otherwise a write that fails would look
    // done, and the next save would send nothing.
    EXPECT_EQ(store.Text("IPAD").lastKnown, "10.0.0.1");

    store.CommitPending("IPAD", command);
    EXPECT_EQ(store.Text("IPAD").lastKnown, "10.0.0.2");
    EXPECT_FALSE(CollectText(store, "IPAD", "10.0.0.2", "AT+IPAD=%s\r\n", command));
}

// Case and trailing spaces count as changes. Nothing is committed between the calls, so all three
// compare with "internet".
TEST(CollectText, TextsCompareByteForByte)
{
    DeviceSettings store;
    store.RememberText("APN", "internet");
    QByteArray command;
    EXPECT_TRUE(CollectText(store, "APN", "Internet", "AT+APN=%s\r\n", command));
    EXPECT_TRUE(CollectText(store, "APN", "internet ", "AT+APN=%s\r\n", command));
    EXPECT_FALSE(CollectText(store, "APN", "internet", "AT+APN=%s\r\n", command));
}

TEST(CollectText, ArgumentBytesGoOutUnchanged)
{
    DeviceSettings store;
    QByteArray command;
    // The argument holds %s and %d itself, and bytes that are not valid UTF-8. Scanning the text
    // again after the replacement, or converting it through a QString, would change what goes out.
    ASSERT_TRUE(CollectText(store, "CONNRGST", "-7E%s%d\xC9\xE8", "AT+CONNRGST=%s\r\n", command));
    EXPECT_EQ(command, "AT+CONNRGST=-7E%s%d\xC9\xE8\r\n");
    // An emptied edit sends nothing after the equals sign.
    store.RememberText("PHONE2", "139");
    // Empty differs from the known "139", so clearing a field is a change that is sent, not a
    // missing value that is skipped.
    ASSERT_TRUE(CollectText(store, "PHONE2", "", "AT+PHONE2=%s\r\n", command));
    EXPECT_EQ(command, "AT+PHONE2=\r\n");
}

TEST(CollectText, ALineBreakEndsTheText)
{
    // A pasted line break must not start a second command on the modem.
    const struct {
        const char* name;
        // The text as the edit shows it, before it is cut at the first line break.
        QByteArray shown;
        const char* lastKnown;
        const char* command;  // null: none
    } cases[] = {
        {"cut at CR LF", "-7E01\r\nAT+RESET", "", "AT+CONNRGST=-7E01\r\n"},
        {"cut at a lone LF", "-7E01\nAT+RESET", "", "AT+CONNRGST=-7E01\r\n"},
        {"cut at a lone CR", "-7E01\rx", "", "AT+CONNRGST=-7E01\r\n"},
        {"what is left equals the device's", "-7E01\r\nmore", "-7E01", nullptr},
        {"a leading break leaves nothing", "\nAT+RESET", "-7E01", "AT+CONNRGST=\r\n"},
    };
    for (const auto& c : cases) {
        DeviceSettings store;
        store.RememberText("CONNRGST", c.lastKnown);
        QByteArray command;
        // The cut comes before the comparison: "-7E01\r\nmore" becomes "-7E01", which equals the
        // last known text, so no command results. "\nAT+RESET" becomes "", which differs from
        // "-7E01" and is sent as an empty value.
        EXPECT_EQ(CollectText(store, "CONNRGST", c.shown, "AT+CONNRGST=%s\r\n", command), c.command != nullptr) << c.name;
        EXPECT_EQ(command, c.command ? QByteArray(c.command) : QByteArray()) << c.name;
        // The pending text is the cut one, so it matches what the command carries and not what the
        // edit shows.
        EXPECT_EQ(store.Text("CONNRGST").pending, SentText(c.shown)) << c.name;
    }
}

// The useTable flag picks between the two ways an index is sent: as the table's text at that
// position, or as the number itself.
struct IndexCase {
    const char* name;
    int lastKnown;
    int index;
    bool useTable;
    const char* command;  // null: none
};

void PrintTo(const IndexCase& c, std::ostream* out)
{
    *out << c.name;
}

// A negative index means no selection and gives no command, even where it differs from the last
// known 0. Index 3 lies outside the three-entry table and gives none either. A last known -1 does
// not block a later pick: index 0 differs from it, so the table's first entry "0" is sent.
const IndexCase kIndexCases[] = {
    {"SameIndex", 1, 1, false, nullptr},
    {"IndexAsNumber", 0, 2, false, "AT+X=2\r\n"},
    {"TableEntryAtIndex", 0, 1, true, "AT+X=3\r\n"},
    {"NoSelectionEvenWhenDifferent", 0, -1, false, nullptr},
    {"NoSelectionAfterAListedNoSelection", -1, -1, false, nullptr},
    {"PickAfterAListedNoSelection", -1, 0, true, "AT+X=0\r\n"},
    {"IndexBeyondTheTable", 0, 3, true, nullptr},
};

class CollectIndexCases : public testing::TestWithParam<IndexCase> {};

TEST_P(CollectIndexCases, Command)
{
    const IndexCase& c = GetParam();
    DeviceSettings store;
    store.RememberIndex("X", c.lastKnown);
    QByteArray command = "untouched";
    using Table = std::span<const std::string_view>;
    // An empty span means there is no table. The format has to match the choice: %s for a table's
    // text, %d for the plain number.
    const Table table = c.useTable ? Table(kKeepValues) : Table();
    const char* format = c.useTable ? "AT+X=%s\r\n" : "AT+X=%d\r\n";
    EXPECT_EQ(CollectIndex(store, "X", c.index, table, format, command), c.command != nullptr);
    EXPECT_EQ(command, c.command ? c.command : "untouched");
    // Holds for every row, including -1 and the index beyond the table: the pending index is
    // stored whether or not a command results.
    EXPECT_EQ(store.Index("X").pending, c.index);
}

INSTANTIATE_TEST_SUITE_P(Index, CollectIndexCases, testing::ValuesIn(kIndexCases),
                         [](const testing::TestParamInfo<IndexCase>& info) { return info.param.name; });

TEST(DeviceSettings, CommitTouchesOnlyItsSlot)
{
    DeviceSettings store;
    QByteArray mode;
    QByteArray ip;
    // The empty braces are the missing table. The return values are not checked here; only the
    // command bytes are needed, because the commit takes its value from them.
    CollectIndex(store, "MODE", 3, {}, "AT+MODE=%d\r\n", mode);
    CollectText(store, "IPAD", "1.1.1.1", "AT+IPAD=%s\r\n", ip);
    store.CommitPending("MODE", mode);
    EXPECT_EQ(store.Index("MODE").lastKnown, 3);
    EXPECT_EQ(store.Text("IPAD").lastKnown, QByteArray());
    // Committing a name that no collect or remember has used must not fail, and its text stays
    // empty although the command carries a 1.
    store.CommitPending("NEVERUSED", "AT+NEVERUSED=1\r\n");
    EXPECT_EQ(store.Text("NEVERUSED").lastKnown, QByteArray());
}

// A second save while the first one's write is still queued: the first write's success must
// record what it sent, or a failure of the second would leave the device different for good.
TEST(DeviceSettings, CommitRecordsWhatTheConfirmedCommandCarried)
{
    DeviceSettings store;
    store.RememberText("PORT", "5001");
    QByteArray first;
    QByteArray second;
    ASSERT_TRUE(CollectText(store, "PORT", "6001", "AT+PORT=%s\r\n", first));
    // This replaces the pending text 6001 with 7001, while the first command still carries 6001.
    ASSERT_TRUE(CollectText(store, "PORT", "7001", "AT+PORT=%s\r\n", second));
    store.CommitPending("PORT", first);  // the second write then fails
    // 6001 comes from the confirmed command. Had the commit taken the pending text, the slot would
    // say 7001 and the collect below would give no command, though the device never got that
    // value.
    EXPECT_EQ(store.Text("PORT").lastKnown, "6001");
    QByteArray again;
    EXPECT_TRUE(CollectText(store, "PORT", "7001", "AT+PORT=%s\r\n", again));
    EXPECT_EQ(again, second);

    // The user went back to the old value before the first write ran: the device now holds the
    // written one, so the old value must be sent again.
    store.RememberIndex("MODE", 0);
    QByteArray toTwo;
    ASSERT_TRUE(CollectIndex(store, "MODE", 2, {}, "AT+MODE=%d\r\n", toTwo));
    QByteArray none;
    // Index 0 still equals the last known one, so nothing is sent, but the pending index goes back
    // to 0 while the command for 2 is on its way.
    EXPECT_FALSE(CollectIndex(store, "MODE", 0, {}, "AT+MODE=%d\r\n", none));
    // Records the 2 from the command, not the pending 0, so going back to 0 counts as a change in
    // the next call.
    store.CommitPending("MODE", toTwo);
    EXPECT_EQ(store.Index("MODE").lastKnown, 2);
    EXPECT_TRUE(CollectIndex(store, "MODE", 0, {}, "AT+MODE=%d\r\n", none));
    EXPECT_EQ(none, "AT+MODE=0\r\n");
}

TEST(DeviceSettings, OneSlotPerNameWhoeverUsesIt)
{
    DeviceSettings store;
    // Slots are found by parameter name alone, so pages that use the same name share the last
    // known value.
    store.RememberText("IPAD", "1.1.1.1");
    QByteArray command;
    // A second page showing the same parameter sees what the first remembered.
    EXPECT_FALSE(CollectText(store, "IPAD", "1.1.1.1", "AT+IPAD=%s\r\n", command));
}

// The name is the part between "AT+" and the equals sign; a command without that form gives an
// empty name. The last check ties it to the name for job 85: if the two differed, a slot looked up
// by job would not be the one the collect filled.
TEST(CommandName, IsTheSlotOfTheWriteJob)
{
    EXPECT_EQ(CommandName("AT+IPAD=%s\r\n"), "IPAD");
    EXPECT_EQ(CommandName("AT+DIOWORKMODE1=%d\r\n"), "DIOWORKMODE1");
    EXPECT_EQ(CommandName("ATI\r\n"), "");
    EXPECT_EQ(CommandName("AT+IPAD=%s\r\n"), ParameterNameForJob(85));
}

TEST(FormatCommand, ReplacesTheOneConversion)
{
    EXPECT_EQ(FormatCommand("AT+SVRCNT=%d\r\n", "3"), "AT+SVRCNT=3\r\n");
    // The length is given because the text holds a NUL. The 13 bytes are 8 for "AT+IPAD=", 3 for
    // the argument and 2 for CR LF.
    EXPECT_EQ(FormatCommand("AT+IPAD=%s\r\n", QByteArrayView("a\0b", 3)), QByteArray("AT+IPAD=a\0b\r\n", 13));
    // A format without a conversion comes back as it is, and the argument is dropped.
    EXPECT_EQ(FormatCommand("AT\r\n", "x"), "AT\r\n");
}

}  // namespace
