// quillon-modem-sim as a program, where the library's tests do not reach.
#include "support/manpage.h"

#include <gtest/gtest.h>

namespace quillon::test {
namespace {

// With no descriptor left for a pseudo-terminal it says why and ends, rather than aborting. The
// child starts with the standard three alone: the loader then has the fourth, which the
// program's signal descriptor takes next.
TEST(SimulatorProgram, WithoutAPseudoTerminalSaysWhyAndEndsWithOne)
{
#if defined(__SANITIZE_ADDRESS__)
    // Under the limit the sanitizers' own runtime finds no descriptor either and reports itself.
    GTEST_SKIP() << "AddressSanitizer needs descriptors of its own";
#endif
    const ProgramOutput run = RunProgram({"/bin/sh", "-c", "ulimit -n 4; exec \"$0\"", QUILLON_SIM_PATH});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("quillon-modem-sim: cannot start the modem: "), std::string::npos) << run.err;
}

}  // namespace
}  // namespace quillon::test
