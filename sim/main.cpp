// quillon-modem-sim: the simulated modem as a program. Prints the port to
// open, then runs until interrupted; commands typed on standard input switch
// the modem and inject faults while it runs.

#include "sim/activity_report.h"
#include "sim/modem_simulator.h"
#include "sim/program_options.h"

#include <algorithm>
#include <charconv>
#include <csignal>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/signalfd.h>
#include <system_error>
#include <unistd.h>
#include <vector>

using namespace quillon::sim;
using Milliseconds = std::chrono::milliseconds;

namespace {

// The defaults in parentheses repeat those of ModemTimings in sim/modem.h (600, 300, 1000 and 300
// ms). Nothing ties the two together, so a change to one has to be made in the other too.
constexpr const char* kUsage = R"(usage: quillon-modem-sim [options]
Runs a simulated modem on a pseudo-terminal and prints the port to open.
  -h, --help            print this help and exit
  --version             print the version and exit
  --power-on-after MS   switch the modem on MS ms after start
                        (otherwise type "on" when the tool waits for it)
  --baud N              pace the modem's output at N baud
  --listen MS           time the modem listens for "s" or "D" at power-on (600)
  --banner-gap MS       from "CONFIGURE PROGRAM" to "MGSM INIT" (300; 0: one write)
  --restart-delay MS    off time of AT+RESET (1000)
  --data-every MS       in data mode, send a line of its own every MS ms
  --escape-guard MS     silence before and after "---" that makes it the
                        escape from communication mode (300)
  --compact             replies start at their body: no line ends before the
                        body and the verdict, no lines before "+SHOW:"
Faults:
  --fail CMD[:N]        answer CMD with ERROR, N times (1)
  --delay CMD:MS        answer CMD MS ms late, every time
  --drop CMD            carry CMD out but never answer it
  --cut CMD:BYTES       send only the first BYTES of CMD's reply, every time
  --split BYTES:MS      send everything in pieces of BYTES, MS ms apart
  --nul                 put NUL bytes into replies
  --no-gps              leave the GPS settings out of the listing
  --nak K               answer firmware frame K (1 = first) with NAK
Traps:
  --trap NAME           one of
      longer-labels-first  labels that contain others listed first; COM Fixed
                           Info, first, holds "Work Mode:UDP"
      no-show-marker       listing without "+SHOW:"
      line-after-ok        the last listing line after "OK", without CR LF
      oversized-listing    a listing of more than 8191 bytes
      no-mgsm-init         no "MGSM INIT" after "CONFIGURE PROGRAM"
      two-line-greeting    the loader greets with two lines
      wrong-banner-first   the loader's first greeting names another loader
      h-in-noise           noise with an 'H' before the loader's first greeting
      support-mask         network modes "C1" with mode 7
  --leave-out NAME      leave parameter NAME (for example PORT) out of the listing
  --split-banners MS    send each banner in two writes, MS ms apart
  --silent-frame K      receive firmware frame K but never answer it
CMD is a command without its argument, for example AT+SHOW or AT+IPAD.
While it runs, type: on, off, noise N, unplug, quit.
)";

// Strict by design: the whole text has to be one decimal number. std::from_chars stops at the
// first character it can't use, so "12x" leaves `end` short of the text's end and is refused.
// Empty text, a value too large for long and a negative one give nothing as well.
std::optional<long> number(std::string_view text)
{
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

// "NAME:NUMBER" into its two parts; the number may be optional.
std::optional<std::pair<std::string, long>> namedNumber(std::string_view text, std::optional<long> fallback)
{
    // The last colon splits, so a name may hold colons itself: "A:B:5" becomes "A:B" and 5.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos)
        return fallback ? std::optional(std::pair(std::string(text), *fallback)) : std::nullopt;
    // Once there is a colon, a number has to follow. The fallback stands in only for a missing
    // ":N", not for a bad one: with fallback 1, "AT+SHOW" gives 1 but "AT+SHOW:x" gives nothing.
    const auto value = number(text.substr(colon + 1));
    if (!value)
        return std::nullopt;
    return std::pair(std::string(text.substr(0, colon)), *value);
}

using SetUp = std::function<void(ModemSimulator&)>;

// What the command line asked for, gathered before a simulator exists. main() applies it in one go
// once the simulator has been built.
struct Options {
    ModemTimings timings;
    ModemTraps traps;
    // Kept apart from setUp because main() acts on it after everything else is set, and also looks
    // at it to decide whether to tell the user to type "on".
    std::optional<Milliseconds> powerOnAfter;
    // Calls that need a live simulator, stored in command-line order. Each closure owns its copies
    // of the values it uses, as it runs after parse() has returned.
    std::vector<SetUp> setUp;
};

// Options without a value.
bool flag(Options& options, std::string_view option)
{
    const std::pair<const char*, SetUp> flags[] = {
        {"--compact", [](ModemSimulator& sim) { sim.setCompactReplies(true); }},
        {"--nul", [](ModemSimulator& sim) { sim.insertNulInReplies(true); }},
        {"--no-gps", [](ModemSimulator& sim) { sim.omitGpsFromListing(true); }},
    };
    for (const auto& [name, setUp] : flags) {
        if (option == name) {
            options.setUp.push_back(setUp);
            return true;
        }
    }
    return false;
}

bool trap(ModemTraps& traps, std::string_view name)
{
    // The table pairs each name with a pointer to a bool member of ModemTraps. Members are only
    // ever switched on here, so several --trap options add up.
    for (const auto& [trapName, member] : kTrapNames) {
        if (name == trapName) {
            traps.*member = true;
            return true;
        }
    }
    return false;
}

// The options that set a time.
bool timeOption(Options& options, std::string_view option, Milliseconds value);

// Options that take a value; false when the option or its value is bad.
bool valued(Options& options, std::string_view option, std::string_view value)
{
    // The value is read both ways up front and each option below uses the reading it needs. For
    // "AT+SHOW:500" only `pair` is set, for "500" only `ms`.
    const auto ms = number(value);
    const auto pair = namedNumber(value, std::nullopt);
    // Returns true so that a branch can store its closure and report success in one statement.
    const auto simulator = [&options](SetUp setUp) {
        options.setUp.push_back(std::move(setUp));
        return true;
    };
    if (option == "--trap")
        return trap(options.traps, value);
    if (option == "--leave-out") {
        options.traps.missingParameter = value;
        return true;
    }
    if (option == "--drop") {
        return simulator([command = std::string(value)](ModemSimulator& sim) {
            sim.dropReply(command, ModemSimulator::kEveryTime);
        });
    }
    // Parsed again with a fallback of 1, as the count is optional for this option alone. `pair`
    // was read without a fallback and is empty for a plain "AT+SHOW".
    if (option == "--fail" && namedNumber(value, 1)) {
        return simulator([fault = *namedNumber(value, 1)](ModemSimulator& sim) {
            sim.failCommand(fault.first, static_cast<int>(fault.second));
        });
    }
    if (option == "--delay" && pair) {
        return simulator([command = pair->first, delay = Milliseconds(pair->second)](ModemSimulator& sim) {
            sim.delayReply(command, delay, ModemSimulator::kEveryTime);
        });
    }
    if (option == "--cut" && pair) {
        return simulator([command = pair->first, bytes = std::size_t(pair->second)](ModemSimulator& sim) {
            sim.cutReply(command, bytes, ModemSimulator::kEveryTime);
        });
    }
    if (option == "--split" && pair) {
        // Here the part before the colon is a number too, but namedNumber() hands it over as text:
        // "64:20" gives "64" and 20, and the first is converted when the closure runs.
        return simulator([bytes = pair->first, gap = Milliseconds(pair->second)](ModemSimulator& sim) {
            sim.splitReplies(number(bytes).value_or(0), gap);
        });
    }
    // Only options with a plain number are left from here on. An option above whose value didn't
    // fit also falls through and is refused: "--fail AT+SHOW:x" stops here, while "--delay 500"
    // gets as far as timeOption(), which doesn't know the name.
    if (!ms)
        return false;
    const int count = static_cast<int>(*ms);
    if (option == "--baud")
        return simulator([count](ModemSimulator& sim) { sim.setLineRate(count); });
    if (option == "--nak")
        return simulator([count](ModemSimulator& sim) { sim.nakFrame(count); });
    if (option == "--silent-frame") {
        options.traps.silentFrame = count;
        return true;
    }
    if (option == "--power-on-after") {
        options.powerOnAfter = Milliseconds(*ms);
        return true;
    }
    return timeOption(options, option, Milliseconds(*ms));
}

bool timeOption(Options& options, std::string_view option, Milliseconds value)
{
    // The pointers lead into the caller's Options, so storing through one changes the result
    // itself. The last entry lives in the traps, not in the timings.
    const std::pair<const char*, Milliseconds*> times[] = {
        {"--listen", &options.timings.listenWindow},
        {"--banner-gap", &options.timings.bannerGap},
        {"--restart-delay", &options.timings.restartDelay},
        {"--data-every", &options.timings.dataInterval},
        {"--escape-guard", &options.timings.escapeGuard},
        {"--split-banners", &options.traps.bannerSplitGap},
    };
    for (const auto& [name, time] : times) {
        if (option == name) {
            *time = value;
            return true;
        }
    }
    return false;
}

// Reads the options; prints the usage and returns nothing on a bad one.
std::optional<Options> parse(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        // An option has to be known to IsProgramOption() as well as handled by flag(), valued() or
        // timeOption(). With only one of the two it is reported as bad.
        const bool known = IsProgramOption(option);
        // Flags are tried first because they take one argument; whatever follows is then read as
        // the next option, not as a value.
        if (known && flag(options, option))
            continue;
        const bool hasValue = i + 1 < argc;
        const std::string_view value = hasValue ? argv[i + 1] : "";
        if (!known || !hasValue || !valued(options, option, value)) {
            std::cerr << "quillon-modem-sim: bad option " << option << (hasValue ? " " : "") << value << "\n"
                      << kUsage;
            return std::nullopt;
        }
        // Skips the value just used; the loop's own step skips the option.
        ++i;
    }
    return options;
}

// Runs one line typed on standard input; false to stop.
bool obey(ModemSimulator& sim, std::string_view line)
{
    if (line == "on") {
        sim.powerOn();
    } else if (line == "off") {
        sim.powerOff();
    } else if (line.starts_with("noise ") && number(line.substr(6))) {
        sim.sendNoise(static_cast<std::size_t>(*number(line.substr(6))));
    } else if (line == "unplug") {
        // Only the port goes away. The program runs on until "quit" or a signal.
        sim.unplug();
        std::cerr << "modem: port closed\n";
    } else if (line == "quit") {
        return false;
    } else if (!line.empty()) {
        std::cerr << "modem: type on, off, noise N, unplug or quit\n";
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    // Recognised only as the first argument. Further along, parse() refuses it like any bad option
    // and the exit status is 2 instead of 0.
    if (argc > 1 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    if (argc > 1 && std::string_view(argv[1]) == "--version") {
        std::cout << "quillon-modem-sim " QUILLON_VERSION "\n";
        return 0;
    }
    const auto options = parse(argc, argv);
    if (!options)
        return 2;

    // Blocked before the simulator's thread starts, so that only the
    // signalfd below sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // A new thread inherits the signal mask of the one that creates it. Blocked signals stay
    // pending instead of ending the process, which lets the signalfd report them to poll().
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    const int signalFd = ::signalfd(-1, &stopSignals, SFD_CLOEXEC);

    // Declared outside the try block so that the simulator outlives it, while a failed
    // construction can still be caught.
    std::unique_ptr<ModemSimulator> modem;
    try {
        modem = std::make_unique<ModemSimulator>(options->timings);
    } catch (const std::system_error& error) {
        // No pseudo-terminal to be had (none left, or /dev/pts not mounted).
        std::cerr << "quillon-modem-sim: cannot start the modem: " << error.what() << "\n";
        return 1;
    }
    ModemSimulator& sim = *modem;
    // All set-up comes before the port is printed, so a tool that opens the port as soon as it
    // reads the path meets the modem as configured.
    for (const auto& setUp : options->setUp)
        setUp(sim);
    sim.setTraps(options->traps);
    if (options->powerOnAfter)
        sim.powerOnAfter(*options->powerOnAfter);

    // Standard output carries nothing but the path, flushed at once, so a script can read it from
    // a pipe. Messages for people go to standard error.
    std::cout << sim.portPath() << std::endl;
    std::cerr << "modem: open " << sim.portPath() << (options->powerOnAfter ? "" : ", then type \"on\"") << "\n";

    pollfd fds[2] = {{signalFd, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    std::string typed;
    ActivityReport report;
    bool running = true;
    // Each round waits at most 100 ms, so the report below is refreshed about ten times a second
    // even when nothing is typed.
    while (running) {
        ::poll(fds, 2, 100);
        if (fds[0].revents & POLLIN)
            break;
        // A closed pipe may report POLLHUP without POLLIN. The read has to happen then too, as its
        // result of 0 is what takes the descriptor out of the poll; otherwise every poll() would
        // return at once and the loop would spin.
        if (fds[1].revents & (POLLIN | POLLHUP)) {
            char buffer[256];
            const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (count <= 0)
                fds[1].fd = -1;  // input closed: keep running until a signal
            // The clamp keeps a failed read's -1 from turning into a huge size.
            typed.append(buffer, static_cast<std::size_t>(std::max<ssize_t>(count, 0)));
            // One read may bring several lines or part of one; an unfinished line stays in `typed`
            // for the next read. The erase comes after obey(), whose view points into `typed`.
            // `running` is tested first, so in "quit\non\n" the "on" is not carried out.
            for (std::size_t end; running && (end = typed.find('\n')) != std::string::npos; typed.erase(0, end + 1))
                running = obey(sim, std::string_view(typed).substr(0, end));
        }
        report.show(sim);
    }
    return 0;
}
