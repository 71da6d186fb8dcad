#pragma once

#include "serial_peer.h"
#include "sim/modem_simulator.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using quillon::sim::ModemMode;
using quillon::sim::ModemSimulator;
using quillon::sim::ModemTimings;
using quillon::sim::ModemTraps;
using quillon::sim::ReceivedCommand;

// Short protocol times, so that the tests wait for little.
inline ModemTimings fastTimings()
{
    ModemTimings timings;
    timings.listenWindow = 200ms;
    timings.bannerGap = 30ms;
    timings.restartDelay = 50ms;
    timings.escapeGuard = 50ms;
    return timings;
}

// A simulator with the tool's end of its port open.
class ModemFixture : public ::testing::Test {
protected:
    static constexpr auto kTimeout = 3s;

    void enterConfiguration()
    {
        sim.powerOn();
        catchBanner();
    }

    // Probes as the tool does until both banners are in.
    void catchBanner()
    {
        ASSERT_TRUE(peer.probeUntil("s", "MGSM INIT\r\n", kTimeout)) << peer.received();
        ASSERT_EQ(sim.mode(), ModemMode::Configuration);
        peer.staysQuiet(30ms);  // the echo of the last probes
        peer.clearReceived();
    }

    // Configuration mode with the echo off: what arrives is the reply alone.
    void enterQuietConfiguration()
    {
        enterConfiguration();
        ASSERT_NE(exchange("AT+NOECHO").find("OK\r\n"), std::string::npos);
    }

    void enterData()
    {
        sim.powerOn();
        ASSERT_TRUE(sim.waitForMode(ModemMode::Data, kTimeout));
    }

    // Sends a command with its line end and returns what came back until the
    // verdict ("" when none came in time).
    std::string exchange(const std::string& command, std::chrono::milliseconds timeout = kTimeout)
    {
        peer.clearReceived();
        peer.send(command + "\r\n");
        const bool answered = peer.waitUntil(
            [](const std::string& text) {
                return text.find("OK\r\n") != std::string::npos || text.find("ERROR\r\n") != std::string::npos;
            },
            timeout);
        return answered ? peer.received() : std::string();
    }

    ModemSimulator sim{fastTimings()};
    SerialPeer peer{sim.portPath()};
};
