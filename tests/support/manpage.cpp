/*
 * Runs programs as child processes, captures what they print, and compares their options and
 * version with the roff source of a man page. RunProgram carries the work: it spawns the command
 * and Drain collects both outputs; VersionMismatch and RenderWarnings build on it. ManPage reads
 * its file in the constructor, Section cuts the lines under a heading from that text, Tags picks
 * the .TP tags out of them and TagText joins those. HoldsOption and TagStartsWith share RoffWord
 * and NameGoesOn, so both agree on where an option's name ends.
 */
#include "support/manpage.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <regex>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace quillon::test {

namespace {

// The environment without the named variables and the language ones, in English.
std::vector<std::string> EnglishEnvironment(const std::vector<std::string>& unset)
{
    std::vector<std::string> dropped = unset;
    // Dropped before the fixed values are added below, so that the child does not find LC_ALL or
    // LANG twice.
    dropped.insert(dropped.end(), {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"});
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable(*entry);
        const std::string name = variable.substr(0, variable.find('='));
        if (std::find(dropped.begin(), dropped.end(), name) == dropped.end())
            environment.push_back(variable);
    }
    environment.insert(environment.end(), {"LC_ALL=C.UTF-8", "LANG=C.UTF-8"});
    return environment;
}

// The result points into `strings`, which must outlive it and stay unchanged meanwhile. The
// closing null is what ends argv and envp for posix_spawnp.
std::vector<char*> Pointers(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (std::string& string : strings)
        pointers.push_back(string.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Reads both pipes to their ends, or until `limit`; false when the time ran out.
bool Drain(int outFd, int errFd, ProgramOutput& output, std::chrono::seconds limit)
{
    // One deadline for all rounds, so that a program that keeps printing cannot extend its time.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Both pipes are watched together: reading one to its end first could leave the child blocked
    // on the other once that is full.
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* into[2] = {&output.out, &output.err};
    // A pipe at its end gets the descriptor -1, which poll ignores; with both at -1 the output is
    // complete.
    while (fds[0].fd >= 0 || fds[1].fd >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        if (::poll(fds, 2, int(left.count())) < 0 && errno != EINTR)
            return false;
        for (int i = 0; i < 2; ++i) {
            // When the writer has gone, poll may report POLLHUP without POLLIN; the read then
            // returns 0 and marks the end.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP)))
                continue;
            char buffer[4096];
            const ssize_t count = ::read(fds[i].fd, buffer, sizeof buffer);
            if (count > 0)
                into[i]->append(buffer, std::size_t(count));
            else if (count == 0 || errno != EINTR)
                fds[i].fd = -1;
        }
    }
    return true;
}

// Each hyphen as roff writes one that is typed.
std::string RoffWord(const std::string& word)
{
    // "--dry-run" becomes "\-\-dry\-run": three hyphens, so 9 characters grow to 12.
    std::string roff;
    for (const char c : word)
        roff += c == '-' ? std::string("\\-") : std::string(1, c);
    return roff;
}

// Whether an option's name continues at `at`: with a letter or digit, or with a \- that has one
// behind it. After "\-\-dry" the text "\-run" goes on, a space or a full stop does not. `at` may
// be the text's end but not past it, where compare would throw.
bool NameGoesOn(const std::string& roff, std::size_t at)
{
    const auto alnum = [&](std::size_t i) { return i < roff.size() && std::isalnum(static_cast<unsigned char>(roff[i])); };
    return alnum(at) || (roff.compare(at, 2, "\\-") == 0 && alnum(at + 2));
}

}  // namespace

// `command` must not be empty. The status stays -1 unless the child exits by itself; when a pipe
// or the start fails, `err` holds the reason instead of the program's output.
ProgramOutput RunProgram(const std::vector<std::string>& command, const std::vector<std::string>& unset,
                         std::chrono::seconds limit)
{
    ProgramOutput output;
    int outPipe[2], errPipe[2];
    if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0) {
        output.err = std::strerror(errno);
        return output;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A program that reads its input meets the end of file at once instead of waiting for the
    // terminal.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    // Only the three standard descriptors, whatever the test runner left open.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    // Copies, because posix_spawnp wants pointers to non-const characters, and these strings have
    // to live through the call.
    std::vector<std::string> arguments = command;
    std::vector<std::string> environment = EnglishEnvironment(unset);
    pid_t child = 0;
    // The temporary pointer lists last until the end of this statement, long enough for the call.
    // The error comes back as the result, not in errno.
    const int spawned = ::posix_spawnp(&child, arguments.front().c_str(), &actions, nullptr,
                                       Pointers(arguments).data(), Pointers(environment).data());
    // The parent's write ends are closed next: with them open the pipes would never come to their
    // end, and Drain would use up its whole limit.
    posix_spawn_file_actions_destroy(&actions);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    if (spawned != 0) {
        output.err = "cannot start " + command.front() + ": " + std::strerror(spawned);
    } else {
        // The kill has to come before waitpid, which would otherwise wait for a child that may go
        // on running.
        if (!Drain(outPipe[0], errPipe[0], output, limit))
            ::kill(child, SIGKILL);
        int status = 0;
        if (::waitpid(child, &status, 0) == child && WIFEXITED(status))
            output.status = WEXITSTATUS(status);
    }
    ::close(outPipe[0]);
    ::close(errPipe[0]);
    return output;
}

std::set<std::string> OptionsNamed(const std::string& help)
{
    // The option must not follow a letter, digit or hyphen, and ends in a letter or digit:
    // "--dry-run-" gives "--dry-run", "a--b" nothing.
    static const std::regex longOption("(^|[^-A-Za-z0-9])(--[A-Za-z](?:[A-Za-z0-9-]*[A-Za-z0-9])?)");
    // Short options count only at the start of an indented line: "  -n, --dry-run" gives "-n"
    // here, a "-n" within a sentence does not.
    static const std::regex shortOption("^\\s+(-[A-Za-z0-9])(,|\\s|$)");
    std::set<std::string> options;
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        for (std::sregex_iterator match(line.begin(), line.end(), longOption), end; match != end; ++match)
            options.insert((*match)[2]);
        if (std::smatch match; std::regex_search(line, match, shortOption))
            options.insert(match[1]);
    }
    return options;
}

bool HoldsOption(const std::string& roff, const std::string& option)
{
    const std::string written = RoffWord(option);
    // A rejected place does not end the search: "--dry" passes over "\-\-dry\-run" and may still
    // be found further on.
    for (std::size_t at = roff.find(written); at != std::string::npos; at = roff.find(written, at + 1)) {
        // Keeps "-n" from being found in the second half of "\-\-n".
        const bool afterHyphen = at >= 2 && roff.compare(at - 2, 2, "\\-") == 0;
        if (!afterHyphen && !NameGoesOn(roff, at + written.size()))
            return true;
    }
    return false;
}

ManPage::ManPage(const std::string& name) : path(std::string(QUILLON_MAN_DIR) + "/" + name + ".1")
{
    std::ifstream file(path);
    std::ostringstream contents;
    contents << file.rdbuf();
    text = contents.str();
}

std::string ManPage::Section(const std::string& heading) const
{
    std::istringstream lines(text);
    std::string section;
    bool inside = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(".SH ")) {
            std::string name = line.substr(4);
            // Quotes go, so that .SH "EXIT STATUS" matches the heading EXIT STATUS.
            std::erase(name, '"');
            inside = name == heading;
            continue;
        }
        if (inside)
            section += line + '\n';
    }
    return section;
}

std::vector<std::string> ManPage::Tags(const std::string& heading) const
{
    std::istringstream lines(Section(heading));
    std::vector<std::string> tags;
    bool tagNext = false;
    for (std::string line; std::getline(lines, line);) {
        if (tagNext)
            tags.push_back(line);
        // Only a bare .TP counts, and only the one line after it is the tag.
        tagNext = line == ".TP";
    }
    return tags;
}

std::string ManPage::TagText(const std::string& heading) const
{
    std::string joined;
    // The line break keeps a name at the end of one tag from running on into the next.
    for (const std::string& tag : Tags(heading))
        joined += tag + '\n';
    return joined;
}

bool TagStartsWith(const std::string& tag, const std::string& word)
{
    const std::string written = RoffWord(word);
    // For "-n" the tag ".B \-n" matches: 3 characters of bold and 3 of the word reach its end,
    // where no name goes on.
    for (const std::string bold : {".B ", "\\fB"})
        if (tag.starts_with(bold + written) && !NameGoesOn(tag, bold.size() + written.size()))
            return true;
    return false;
}

std::string VersionMismatch(const std::string& program, const std::string& name, const ManPage& page,
                            const std::vector<std::string>& unset)
{
    const ProgramOutput version = RunProgram({program, "--version"}, unset);
    // The whole output is compared, line end included, so an extra line is a mismatch too.
    if (version.status != 0 || version.out != name + " " QUILLON_VERSION "\n")
        return "--version printed '" + version.out + "' (status " + std::to_string(version.status) + ") " + version.err;
    if (page.Text().find("\"Quillon " QUILLON_VERSION "\"") == std::string::npos)
        return page.Path() + " does not carry Quillon " QUILLON_VERSION;
    return {};
}

std::string RenderWarnings(const std::string& path)
{
    std::string said;
    // The empty list leaves groff its default device; -z in the command suppresses the typeset
    // output, so only messages remain.
    for (const std::vector<std::string>& device : {std::vector<std::string>{}, std::vector<std::string>{"-Tutf8"}}) {
        std::vector<std::string> command = {"groff", "-man", "-ww", "-z"};
        command.insert(command.end(), device.begin(), device.end());
        command.push_back(path);
        const ProgramOutput groff = RunProgram(command);
        said += groff.err;
        // Makes the result non-empty also when groff fails without a message.
        if (groff.status != 0)
            said += "groff " + (device.empty() ? std::string() : device.front() + " ") + "ended with status "
                    + std::to_string(groff.status) + "\n";
    }
    return said;
}

}  // namespace quillon::test
