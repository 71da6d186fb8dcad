// A settings file checked without a modem: each value a restore could not apply as the file has
// it, with its line, its row and what the row takes.
#include "cli/settingsfilecheck.h"

#include "cli/clirun.h"
#include "resources/loadtext.h"

#include <gtest/gtest.h>

using namespace quillon;
using namespace quillon::cli;
using namespace quillon::test;

namespace {

class SettingsFileCheck : public testing::Test {
protected:
    void SetUp() override { SetThreadLanguage(Language::English); }

    // The line of the file on which `label` gives its value, counted from 1.
    static int LineOf(const QByteArray& text, const std::string& label)
    {
        const qsizetype at = text.indexOf("\n" + QByteArray::fromStdString(label) + " ");
        return at < 0 ? 0 : int(text.left(at + 1).count('\n')) + 1;
    }

    sim::ModemSimulator modem;
};

TEST_F(SettingsFileCheck, AFileAsAModemListsItHasNoProblem)
{
    const QByteArray edited = ListingWith(modem.listing(), ChangedValues());
    ASSERT_FALSE(edited.isEmpty());
    for (const QByteArray& text : {QByteArray::fromStdString(modem.listing()), edited})
        EXPECT_TRUE(CheckSettingsText("site.cfg", text).empty());
}

TEST_F(SettingsFileCheck, EachValueARestoreCouldNotApplyIsAProblemOfItsLine)
{
    const struct {
        const char* name;
        ListedValue line;
        QString accepts;
    } cases[] = {
        {"a word no item has", {"MODE", "Work Mode", "BOGUS"}, "one of: APRO, MODEM, TCP, UDP, "},
        {"a number past the items", {"DEBUG", "Debug Level", "9"}, "one of: 0, 1, 2"},
        // The listing reads any switch value but "0" as Enable.
        {"a switch by its word", {"RETMAIN", "Should Return To Main Server", "Disable"}, "'0', as the modem lists it"},
        {"a switch neither 0 nor 1", {"RETMAIN", "Should Return To Main Server", "2"}, "one of: 0 (Disable), 1 (Enable)"},
        {"a word in another case", {"MODE", "Work Mode", "udp"}, "'UDP', as the modem lists it"},
        // The listing reads a word as the number 0.
        {"an item's word where the modem lists its number", {"AUTHTYPE", "PPP Auth mode", "PAP"},
         "'2', as the modem lists it"},
        {"an address cut short", {"DNSSV2", "Second Dns Server's Ip", "10.0.0"}, "an address a.b.c.d"},
        {"an address out of range", {"DNSSVR", "Dns Server's Ip", "300.1.1.1"}, "an address a.b.c.d"},
        // The listing reads a longer text as empty: the restore would clear it.
        {"a text past the listing's room", {"APN", "Access Point Name", std::string(63, 'a')}, "a text of up to 62 bytes"},
        // The file's modem offers modes 0, 1, 2, 6 and 7 (C7).
        {"a network mode the file's modem does not offer", {"NETMODE", "ModelNet mode", "3"},
         "one of: 0 (Auto), 1 (Force 3G), 2 (Force 2G), 6 (Force 4G), 7 (Prefer 4G)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray text = ListingWith(modem.listing(), {c.line});
        ASSERT_FALSE(text.isEmpty());
        const std::vector<FileProblem> problems = CheckSettingsText("site.cfg", text);
        ASSERT_EQ(problems.size(), 1u);
        const FileProblem& problem = problems.front();
        EXPECT_EQ(problem.file, "site.cfg");
        EXPECT_EQ(problem.line, LineOf(text, c.line.label));
        EXPECT_EQ(problem.row, QString::fromStdString(c.line.label));
        EXPECT_EQ(problem.value, QString::fromStdString(c.line.value));
        EXPECT_TRUE(problem.accepts.startsWith(c.accepts)) << problem.accepts.toStdString();
    }
}

TEST_F(SettingsFileCheck, ProblemsComeInTheFilesOrder)
{
    // The lines in the opposite order of the pages' rows.
    const QByteArray text = "+SHOW:\r\n"
                            "Access Point Name                 : " + QByteArray(70, 'x') + "\r\n"
                            "Work Mode                         : BOGUS\r\n"
                            "Dns Server's Ip                   : 1.2.3\r\n";
    const std::vector<FileProblem> problems = CheckSettingsText("site.cfg", text);
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0].row, "Access Point Name");
    EXPECT_EQ(problems[1].row, "Work Mode");
    EXPECT_EQ(problems[2].row, "Dns Server's Ip");
    EXPECT_EQ(problems[1].Text(),
              "site.cfg:3: Work Mode: 'BOGUS' cannot be restored; it takes " + problems[1].accepts);
}

}  // namespace
