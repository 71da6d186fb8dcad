/*
 * Brings the simulated modem and the worker to a common starting point with shortened waits, so
 * that a test need not sit through real-time delays. The port is open before the modem gets power,
 * and probing begins right after. Each step that fails ends Enter with its own message, which the
 * caller's assertion prints.
 */
#include "pages/simconfiguration.h"

#include "resources/loadtext.h"

#include <QTest>

namespace quillon::test {

using namespace std::chrono_literals;

namespace {

sim::ModemTimings FastModem()
{
    sim::ModemTimings timings;
    timings.listenWindow = 500ms;
    timings.bannerGap = 30ms;
    return timings;
}

}  // namespace

SimConfiguration::SimConfiguration()
    : modem(FastModem()), control(store, ProtocolTimes{300ms, 20ms, 10ms}, Language::English)
{
}

testing::AssertionResult SimConfiguration::Enter(ConsoleSink& console, const std::function<bool()>& initShown)
{
    SetThreadLanguage(Language::English);
    control.SetConsole(&console);
    if (!control.OpenPort(QString::fromStdString(modem.portPath()), 115200))
        return testing::AssertionFailure() << "the port did not open";
    modem.powerOn();
    // The probe that catches the configuration program at power-on.
    control.StartTimer(TIMER_PROBE, 10ms);
    const bool configuring = QTest::qWaitFor([&] { return modem.mode() == sim::ModemMode::Configuration; }, 5000);
    // Stopped before the result is examined, so a failed start leaves no probe timer running
    // either.
    control.StopTimer(TIMER_PROBE);
    if (!configuring)
        return testing::AssertionFailure() << "the modem never ran its configuration program";
    if (!QTest::qWaitFor(initShown, 5000))
        return testing::AssertionFailure() << "the console never showed the modem's init line";
    return testing::AssertionSuccess();
}

}  // namespace quillon::test
