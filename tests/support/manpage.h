#pragma once
// A program's manual page as the build wrote it, beside the program's own word on its options, so
// that a test keeps the two from drifting apart. Without Qt: the simulator's tests use it too.
#include <chrono>
#include <set>
#include <string>
#include <vector>

namespace quillon::test {

struct ProgramOutput {
    int status = -1;  // -1: it was killed, or did not end in time
    std::string out;
    std::string err;
};

// Runs `command` (the program first) to its end in English (C.UTF-8), without the environment
// variables named in `unset`; past `limit` it is killed.
ProgramOutput RunProgram(const std::vector<std::string>& command, const std::vector<std::string>& unset = {},
                         std::chrono::seconds limit = std::chrono::seconds(30));

// The options a help text names: every "--long" in it, and every "-x" that starts an option line.
std::set<std::string> OptionsNamed(const std::string& help);

// Whether roff text holds `option` ("--dry-run") as it is typed, each hyphen written \-, and not
// only as the start of a longer option.
bool HoldsOption(const std::string& roff, const std::string& option);

class ManPage {
public:
    // NAME.1 in the build's man folder; empty text when it is missing.
    explicit ManPage(const std::string& name);

    const std::string& Path() const { return path; }
    const std::string& Text() const { return text; }
    // The lines between ".SH HEADING" and the next ".SH".
    std::string Section(const std::string& heading) const;
    // The tag lines of the section's .TP items, in roff, nested lists included.
    std::vector<std::string> Tags(const std::string& heading) const;
    // The tags joined: where an option has its item.
    std::string TagText(const std::string& heading) const;

private:
    std::string path;
    std::string text;
};

// Whether a tag starts with `word` in bold (".B word" or "\fBword"), hyphens written \-.
bool TagStartsWith(const std::string& tag, const std::string& word);

// What is wrong with the version of the page's program, empty when nothing: `program --version`
// (without the variables in `unset`) prints "NAME VERSION" with this build's version, and the
// page's title line carries "Quillon VERSION".
std::string VersionMismatch(const std::string& program, const std::string& name, const ManPage& page,
                            const std::vector<std::string>& unset = {});

// What groff says of the page with every warning on, for the typesetter and for a UTF-8 terminal
// as man shows it; empty when the page is clean.
std::string RenderWarnings(const std::string& path);

}  // namespace quillon::test
