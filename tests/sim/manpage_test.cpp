// The simulator's manual page against its parser: every option the parser accepts is in its usage
// text, every option of the usage and every trap has an item in the page.
#include "sim/program_options.h"
#include "support/manpage.h"

#include <gtest/gtest.h>

namespace quillon::test {
namespace {

const std::string kSimulator = QUILLON_SIM_PATH;

class SimulatorManPage : public testing::Test {
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so the tests can rely on a page
    // with text and on a usage text from a run that ended with 0.
    void SetUp() override
    {
        ASSERT_FALSE(page.Text().empty()) << page.Path();
        usage = RunProgram({kSimulator, "--help"});
        ASSERT_EQ(usage.status, 0) << usage.err;
    }

    const ManPage page{"quillon-modem-sim"};
    ProgramOutput usage;
};

TEST_F(SimulatorManPage, HasAnItemForEveryOptionTheParserAccepts)
{
    const std::set<std::string> listed = OptionsNamed(usage.out);
    // An option only the parser knows fails here and not in the loop over the page below, which
    // walks the options found in the usage text.
    for (std::string_view option : sim::kProgramOptions)
        EXPECT_TRUE(listed.contains(std::string(option))) << option << " is missing from the usage text";
    // Asked for by name, so that an empty set cannot slip through the next loop, which would then
    // check nothing.
    EXPECT_TRUE(listed.contains("--version") && listed.contains("-h")) << usage.out;
    for (const std::string& option : listed)
        EXPECT_TRUE(HoldsOption(page.TagText("OPTIONS"), option)) << option << " has no item under OPTIONS";
}

TEST_F(SimulatorManPage, HasAnItemForEveryTrap)
{
    const std::vector<std::string> items = page.Tags("OPTIONS");
    for (const auto& [name, trap] : sim::kTrapNames) {
        EXPECT_NE(usage.out.find(std::string(name)), std::string::npos) << name << " is missing from the usage text";
        // A prefix is enough, since a tag may go on after the trap's name.
        EXPECT_TRUE(std::any_of(items.begin(), items.end(), [&](const std::string& tag) { return TagStartsWith(tag, std::string(name)); }))
            << name << " has no item under --trap";
    }
}

TEST_F(SimulatorManPage, CarriesTheVersionAndRendersCleanly)
{
    // Both helpers return what is wrong as text, which a failure then prints; "" means nothing to
    // report.
    EXPECT_EQ(VersionMismatch(kSimulator, "quillon-modem-sim", page), "");
    EXPECT_EQ(RenderWarnings(page.Path()), "");
}

}  // namespace
}  // namespace quillon::test
