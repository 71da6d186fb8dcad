// The window program's manual page against the program, whose --help and --version answer
// without a display.
#include "support/manpage.h"

#include <gtest/gtest.h>

namespace quillon::test {
namespace {

const std::string kWindow = QUILLON_APP_PATH;
// Neither answer may need a display: the variables that would lead Qt to one are left out.
const std::vector<std::string> kNoDisplay = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};

class WindowManPage : public testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(page.Text().empty()) << page.Path(); }

    const ManPage page{"quillon"};
};

TEST_F(WindowManPage, HasAnItemForEveryOptionOfTheHelp)
{
    const ProgramOutput help = RunProgram({kWindow, "--help"}, kNoDisplay);
    ASSERT_EQ(help.status, 0) << help.err;
    const std::set<std::string> options = OptionsNamed(help.out);
    EXPECT_TRUE(options.contains("--version") && options.contains("-h")) << help.out;
    for (const std::string& option : options)
        EXPECT_TRUE(HoldsOption(page.TagText("OPTIONS"), option)) << option << " has no item under OPTIONS";
}

TEST_F(WindowManPage, CarriesTheVersionAndRendersCleanly)
{
    EXPECT_EQ(VersionMismatch(kWindow, "quillon", page, kNoDisplay), "");
    EXPECT_EQ(RenderWarnings(page.Path()), "");
}

}  // namespace
}  // namespace quillon::test
