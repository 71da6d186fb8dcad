#pragma once
// The simulated modem, quick to answer, and the worker on its port: where the pages' end-to-end
// tests start from.
#include "control/modemcontrol.h"
#include "settings/devicesettings.h"
#include "sim/modem_simulator.h"

#include <gtest/gtest.h>

#include <functional>

namespace quillon::test {

class SimConfiguration {
public:
    SimConfiguration();

    // Shows the worker's lines on `console`, opens the port, powers the modem on and probes until it
    // runs its configuration program, then waits until `initShown` holds.
    testing::AssertionResult Enter(ConsoleSink& console, const std::function<bool()>& initShown);

    sim::ModemSimulator modem;
    DeviceSettings store;
    ModemControl control;
};

}  // namespace quillon::test
