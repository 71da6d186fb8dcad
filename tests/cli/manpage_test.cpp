// quillon-cli's manual page against the program: every option each command's help names, every
// command and exit status, the version, and a page that renders without a warning.
#include "support/manpage.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

namespace quillon::test {
namespace {

// Runs the program at the compiled-in path for its help and holds the manual page against what it
// prints. The fixture fetches the general help and the command names before each test, so a newly
// listed command is checked without an edit here. The expected exit statuses, by contrast, are
// written out in their test.
const std::string kCli = QUILLON_CLI_PATH;

// The command names of the overview that --help prints after "Commands:".
std::vector<std::string> CommandsListed(const std::string& help)
{
    // Needs exactly two spaces before a lowercase name and at least two after: "  show  Print"
    // gives "show", while "  --help  " gives nothing.
    static const std::regex entry("^  ([a-z]+)  ");
    std::vector<std::string> commands;
    // Without the heading, find returns npos, which substr would throw on; the clamp to size()
    // gives an empty list instead.
    std::istringstream lines(help.substr(std::min(help.size(), help.find("Commands:"))));
    for (std::string line; std::getline(lines, line);)
        if (std::smatch match; std::regex_search(line, match, entry))
            commands.push_back(match[1]);
    return commands;
}

class CliManPage : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(page.Text().empty()) << page.Path();
        help = RunProgram({kCli, "--help"});
        ASSERT_EQ(help.status, 0) << help.err;
        commands = CommandsListed(help.out);
        // With no commands the loops in the tests would pass without checking anything.
        ASSERT_FALSE(commands.empty()) << help.out;
    }

    const ManPage page{"quillon-cli"};
    ProgramOutput help;
    std::vector<std::string> commands;
};

TEST_F(CliManPage, HasAnItemForEveryOptionOfEveryCommand)
{
    const std::string items = page.TagText("OPTIONS");
    std::vector<std::string> helps = {help.out};
    for (const std::string& command : commands) {
        const ProgramOutput commandHelp = RunProgram({kCli, command, "--help"});
        ASSERT_EQ(commandHelp.status, 0) << command << ": " << commandHelp.err;
        helps.push_back(commandHelp.out);
    }
    std::set<std::string> options;
    // Options shared by several commands merge into one entry, so each is checked once.
    for (const std::string& text : helps)
        options.merge(OptionsNamed(text));
    // Guards against an empty or partial set, with one long and one short option as samples.
    EXPECT_TRUE(options.contains("--dry-run") && options.contains("-h")) << "the help's options were not found";
    for (const std::string& option : options)
        EXPECT_TRUE(HoldsOption(items, option)) << option << " has no item under OPTIONS in " << page.Path();
}

TEST_F(CliManPage, HasAnItemForEveryCommandAndExitStatus)
{
    const std::vector<std::string> items = page.Tags("COMMANDS");
    for (const std::string& command : commands)
        EXPECT_TRUE(std::any_of(items.begin(), items.end(), [&](const std::string& tag) { return TagStartsWith(tag, command); }))
            << command << " has no item under COMMANDS";
    const std::vector<std::string> statuses = page.Tags("EXIT STATUS");
    // Compares the whole list, so an extra, missing or reordered status fails too.
    EXPECT_EQ(statuses, (std::vector<std::string>{".B 0", ".B 1", ".B 2"}));
}

TEST_F(CliManPage, CarriesTheVersionAndRendersCleanly)
{
    EXPECT_EQ(VersionMismatch(kCli, "quillon-cli", page), "");
    EXPECT_EQ(RenderWarnings(page.Path()), "");
}

}  // namespace
}  // namespace quillon::test
