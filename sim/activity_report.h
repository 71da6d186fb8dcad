#pragma once

#include "sim/line_settings.h"
#include "sim/modem.h"

#include <cstddef>
#include <optional>

namespace quillon::sim {

class ModemSimulator;

// Tells on standard error what the modem heard and did since last time.
class ActivityReport {
public:
    void show(const ModemSimulator& sim);

private:
    std::optional<LineSettings> opening_;
    std::size_t commands_ = 0;
    std::size_t clockSettings_ = 0;
    ModemMode mode_ = ModemMode::Off;
};

}  // namespace quillon::sim
