/*
 * Polls the simulator: each call compares its state with the line settings, mode and log positions
 * kept from the call before, writes the differences to standard error and remembers the new
 * values.
 */
#include "sim/activity_report.h"

#include "sim/modem_simulator.h"

#include <iostream>

namespace quillon::sim {

namespace {

const char* modeName(ModemMode mode)
{
    // With no default label, a compiler can warn when a new mode lacks its case.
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

const char* verdictName(ReceivedCommand::Verdict verdict)
{
    switch (verdict) {
    case ReceivedCommand::Verdict::Ok: return "OK";
    case ReceivedCommand::Verdict::Error: return "ERROR";
    case ReceivedCommand::Verdict::Unanswered: return "unanswered";
    }
    return "?";
}

}  // namespace

void ActivityReport::show(const ModemSimulator& sim)
{
    // No settings yet, or the same ones again, print nothing.
    if (const auto opening = sim.openingLineSettings(); opening && opening != opening_) {
        opening_ = opening;
        std::cerr << "modem: the tool opened the line at " << opening->text() << "\n";
    }
    // The index outlives the call, so the log must only grow: at 2 with five entries, it prints
    // entries 2 to 4 and stops at 5.
    const auto commands = sim.commandLog();
    for (; commands_ < commands.size(); ++commands_)
        std::cerr << "modem: received " << commands[commands_].command << ", "
                  << verdictName(commands[commands_].verdict) << "\n";
    const auto clock = sim.clockSettings();
    for (; clockSettings_ < clock.size(); ++clockSettings_) {
        if (!clock[clockSettings_].weekdayMatches)
            std::cerr << "modem: the day of the week in " << clock[clockSettings_].argument
                      << " is not the date's\n";
    }
    // A mode entered and left between two calls goes unseen.
    if (const ModemMode mode = sim.mode(); mode != mode_) {
        mode_ = mode;
        std::cerr << "modem: " << modeName(mode) << "\n";
    }
}

}  // namespace quillon::sim
