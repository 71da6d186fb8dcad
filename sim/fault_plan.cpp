/*
 * Keeps four separate tables of planned faults, one per kind, and uses them up as commands arrive.
 * Planning turns the command into its key, but the take methods look it up as given, so their
 * callers must pass a key from commandKey(). Planning the same kind again for a command replaces
 * the earlier plan and does not add to it.
 */
#include "sim/fault_plan.h"

#include "sim/command_interpreter.h"

namespace quillon::sim {

void FaultPlan::failCommand(std::string_view command, int times)
{
    plan(failures_, command, {times, {}});
}

void FaultPlan::dropReply(std::string_view command, int times)
{
    plan(drops_, command, {times, {}});
}

void FaultPlan::delayReply(std::string_view command, std::chrono::milliseconds delay, int times)
{
    plan(delays_, command, {times, delay});
}

void FaultPlan::cutReply(std::string_view command, std::size_t keptBytes, int times)
{
    plan(cuts_, command, {times, {}, keptBytes});
}

void FaultPlan::clear()
{
    failures_.clear();
    drops_.clear();
    delays_.clear();
    cuts_.clear();
}

bool FaultPlan::takeFailure(std::string_view command)
{
    return take(failures_, command).has_value();
}

bool FaultPlan::takeDrop(std::string_view command)
{
    return take(drops_, command).has_value();
}

std::chrono::milliseconds FaultPlan::takeDelay(std::string_view command)
{
    const auto fault = take(delays_, command);
    return fault ? fault->delay : std::chrono::milliseconds{};
}

std::optional<std::size_t> FaultPlan::takeCut(std::string_view command)
{
    const auto fault = take(cuts_, command);
    return fault ? std::optional(fault->keptBytes) : std::nullopt;
}

void FaultPlan::plan(Faults& faults, std::string_view command, Fault fault)
{
    const std::string key = CommandInterpreter::commandKey(command);
    if (fault.times == 0)
        faults.erase(key);
    else
        faults[key] = fault;
}

std::optional<FaultPlan::Fault> FaultPlan::take(Faults& faults, std::string_view command)
{
    // std::less<> in the map lets find() take the string_view without building a string.
    const auto found = faults.find(command);
    if (found == faults.end())
        return std::nullopt;
    const Fault fault = found->second;
    // A negative count such as kEveryTime is never counted down and stays until replaced or
    // cleared. A count of 1 drops to 0 and the entry goes; the copy above still carries the fault
    // out.
    if (fault.times > 0 && --found->second.times == 0)
        faults.erase(found);
    return fault;
}

}  // namespace quillon::sim
