#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace quillon::sim {

// Faults planned per command, each for a number of uses. Commands are named
// by their key (see CommandInterpreter::commandKey): "AT+SHOW", "AT+IPAD",
// "AT+MODE?", "---".
class FaultPlan {
public:
    static constexpr int kEveryTime = -1;

    void failCommand(std::string_view command, int times);  // answer "ERROR\r\n" instead
    void dropReply(std::string_view command, int times);    // carry it out, answer nothing
    void delayReply(std::string_view command, std::chrono::milliseconds delay, int times);
    void cutReply(std::string_view command, std::size_t keptBytes, int times);  // the rest never comes
    void clear();

    // Each uses up one planned fault for the command, if there is one.
    bool takeFailure(std::string_view command);
    bool takeDrop(std::string_view command);
    std::chrono::milliseconds takeDelay(std::string_view command);
    std::optional<std::size_t> takeCut(std::string_view command);  // the bytes kept

private:
    struct Fault {
        int times = 0;
        std::chrono::milliseconds delay{};
        std::size_t keptBytes = 0;
    };
    using Faults = std::map<std::string, Fault, std::less<>>;
    static void plan(Faults& faults, std::string_view command, Fault fault);
    static std::optional<Fault> take(Faults& faults, std::string_view command);

    Faults failures_;
    Faults drops_;
    Faults delays_;
    Faults cuts_;
};

}  // namespace quillon::sim
