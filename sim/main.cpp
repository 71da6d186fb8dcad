// quillon-modem-sim: the simulated modem as a program. Prints the port to
// open, then runs until interrupted; commands typed on standard input switch
// the modem and inject faults while it runs.

#include "sim/modem_simulator.h"

#include <algorithm>
#include <charconv>
#include <csignal>
#include <functional>
#include <iostream>
#include <optional>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/signalfd.h>
#include <unistd.h>
#include <vector>

using namespace quillon::sim;
using Milliseconds = std::chrono::milliseconds;

namespace {

constexpr const char* kUsage = R"(usage: quillon-modem-sim [options]
Runs a simulated modem on a pseudo-terminal and prints the port to open.
  --power-on-after MS   switch the modem on MS ms after start
                        (otherwise type "on" when the tool waits for it)
  --baud N              pace the modem's output at N baud
  --listen MS           time the modem listens for "s" or "D" at power-on (600)
  --banner-gap MS       from "CONFIGURE PROGRAM" to "MGSM INIT" (300)
  --restart-delay MS    off time of AT+RESET (1000)
  --data-every MS       in data mode, send a line of its own every MS ms
  --fail CMD[:N]        answer CMD with ERROR, N times (1)
  --delay CMD:MS        answer CMD MS ms late, every time
  --drop CMD            carry CMD out but never answer it
  --split BYTES:MS      send everything in pieces of BYTES, MS ms apart
  --nul                 put NUL bytes into replies
  --no-gps              leave the GPS settings out of the listing
  --nak K               answer firmware frame K (1 = first) with NAK
CMD is a command without its argument, for example AT+SHOW or AT+IPAD.
While it runs, type: on, off, noise N, unplug, quit.
)";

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
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos)
        return fallback ? std::optional(std::pair(std::string(text), *fallback)) : std::nullopt;
    const auto value = number(text.substr(colon + 1));
    if (!value)
        return std::nullopt;
    return std::pair(std::string(text.substr(0, colon)), *value);
}

struct Options {
    ModemTimings timings;
    std::optional<Milliseconds> powerOnAfter;
    std::vector<std::function<void(ModemSimulator&)>> setUp;
};

// Reads the options; prints the usage and returns nothing on a bad one.
std::optional<Options> parse(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        const bool hasValue = i + 1 < argc;
        const std::string_view value = hasValue ? argv[i + 1] : "";
        const auto ms = number(value);
        const auto pair = namedNumber(value, std::nullopt);
        bool ok = hasValue;
        if (option == "--power-on-after" && ms) {
            options.powerOnAfter = Milliseconds(*ms);
        } else if (option == "--baud" && ms) {
            options.setUp.push_back([baud = static_cast<int>(*ms)](ModemSimulator& sim) { sim.setLineRate(baud); });
        } else if (option == "--listen" && ms) {
            options.timings.listenWindow = Milliseconds(*ms);
        } else if (option == "--banner-gap" && ms) {
            options.timings.bannerGap = Milliseconds(*ms);
        } else if (option == "--restart-delay" && ms) {
            options.timings.restartDelay = Milliseconds(*ms);
        } else if (option == "--data-every" && ms) {
            options.timings.dataInterval = Milliseconds(*ms);
        } else if (option == "--fail" && namedNumber(value, 1)) {
            const auto [command, times] = *namedNumber(value, 1);
            options.setUp.push_back(
                [command, times](ModemSimulator& sim) { sim.failCommand(command, static_cast<int>(times)); });
        } else if (option == "--delay" && pair) {
            options.setUp.push_back([command = pair->first, delay = Milliseconds(pair->second)](ModemSimulator& sim) {
                sim.delayReply(command, delay, ModemSimulator::kEveryTime);
            });
        } else if (option == "--drop" && hasValue) {
            options.setUp.push_back([command = std::string(value)](ModemSimulator& sim) {
                sim.dropReply(command, ModemSimulator::kEveryTime);
            });
        } else if (option == "--split" && pair) {
            options.setUp.push_back([bytes = pair->first, gap = Milliseconds(pair->second)](ModemSimulator& sim) {
                sim.splitReplies(number(bytes).value_or(0), gap);
            });
        } else if (option == "--nak" && ms) {
            options.setUp.push_back([frame = static_cast<int>(*ms)](ModemSimulator& sim) { sim.nakFrame(frame); });
        } else if (option == "--nul" || option == "--no-gps") {
            const bool nul = option == "--nul";
            options.setUp.push_back([nul](ModemSimulator& sim) {
                if (nul)
                    sim.insertNulInReplies(true);
                else
                    sim.omitGpsFromListing(true);
            });
            continue;  // takes no value
        } else {
            ok = false;
        }
        if (!ok) {
            std::cerr << "quillon-modem-sim: bad option " << option << (hasValue ? " " : "") << value << "\n"
                      << kUsage;
            return std::nullopt;
        }
        ++i;
    }
    return options;
}

const char* modeName(ModemMode mode)
{
    switch (mode) {
    case ModemMode::Off: return "off";
    case ModemMode::Listening: return "switched on, listening for the tool";
    case ModemMode::Configuration: return "configuration mode";
    case ModemMode::Data: return "communication mode";
    case ModemMode::Command: return "command mode";
    case ModemMode::Loader: return "firmware loader";
    }
    return "?";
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
    if (argc > 1 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::cout << kUsage;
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
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    const int signalFd = ::signalfd(-1, &stopSignals, SFD_CLOEXEC);

    ModemSimulator sim(options->timings);
    for (const auto& setUp : options->setUp)
        setUp(sim);
    if (options->powerOnAfter)
        sim.powerOnAfter(*options->powerOnAfter);

    std::cout << sim.portPath() << std::endl;
    std::cerr << "modem: open " << sim.portPath() << (options->powerOnAfter ? "" : ", then type \"on\"") << "\n";

    pollfd fds[2] = {{signalFd, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    std::string typed;
    std::size_t commandsShown = 0;
    ModemMode shownMode = ModemMode::Off;
    bool running = true;
    while (running) {
        ::poll(fds, 2, 100);
        if (fds[0].revents & POLLIN)
            break;
        if (fds[1].revents & (POLLIN | POLLHUP)) {
            char buffer[256];
            const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (count <= 0)
                fds[1].fd = -1;  // input closed: keep running until a signal
            typed.append(buffer, static_cast<std::size_t>(std::max<ssize_t>(count, 0)));
            for (std::size_t end; running && (end = typed.find('\n')) != std::string::npos; typed.erase(0, end + 1))
                running = obey(sim, std::string_view(typed).substr(0, end));
        }
        const auto commands = sim.receivedCommands();
        for (; commandsShown < commands.size(); ++commandsShown)
            std::cerr << "modem: received " << commands[commandsShown] << "\n";
        if (const ModemMode mode = sim.mode(); mode != shownMode) {
            shownMode = mode;
            std::cerr << "modem: " << modeName(mode) << "\n";
        }
    }
    return 0;
}
