#pragma once
// The modem control against a pseudo-terminal on which the test plays the modem, with a console
// and a host that record what they are told.
#include "control/consolesink.h"
#include "control/modemcontrol.h"
#include "core/windowmessage.h"
#include "settings/devicesettings.h"
#include "support/ptypair.h"

#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <vector>

namespace quillon::test {

using namespace std::chrono_literals;

struct ConsoleLine {
    int kind;
    QByteArray text;
};

class RecordingConsole : public ConsoleSink {
public:
    void AppendToConsole(int kind, const QByteArray& block) override
    {
        const bool textLine = kind == WM_CONSOLE_TEXT || kind == WM_CONSOLE_STATUS;
        lines.push_back({kind, textLine ? block.chopped(1) : block});
        if (onLine)
            onLine(lines.back().text);
    }
    // Called on the UI thread after each line, as a user's click between two lines would be.
    std::function<void(const QByteArray&)> onLine;
    int Count(const QByteArray& text) const
    {
        return int(std::count_if(lines.begin(), lines.end(), [&](const ConsoleLine& l) { return l.text == text; }));
    }
    bool Has(int kind, const QByteArray& text) const
    {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const ConsoleLine& l) { return l.kind == kind && l.text == text; });
    }
    QByteArray Received() const
    {
        QByteArray all;
        for (const ConsoleLine& l : lines)
            if (l.kind == WM_CONSOLE_CHARS || l.kind == WM_CONSOLE_HEX)
                all += l.text;
        return all;
    }
    std::vector<ConsoleLine> lines;
};

// Stands in for the main window: records what the modem control asks of it, on the UI thread.
class RecordingHost : public ModemHost {
public:
    void SetConfigReady(bool on) override { configReady.push_back(on); }
    void SetCommunicationReady(bool on) override { communicationReady.push_back(on); }
    void ApplyUiTexts() override { ++texts; }
    void ArrangeMode(WorkingMode mode) override { arranged.push_back(mode); }
    void SetGpsPageSelectable(bool selectable) override { gps.push_back(selectable); }
    void ShowDeviceConfig(QByteArrayView listing) override { listings.push_back(listing.toByteArray()); }
    void LoadConfigText(QByteArrayView text) override { loaded.push_back(text.toByteArray()); }
    void CollectChanges(std::vector<Job>& jobs) override { jobs.insert(jobs.end(), changes.begin(), changes.end()); }
    void ClosePortAfterFault() override
    {
        ++closes;
        if (control)
            control->ClosePort();
    }
    void ShowErrorBox(const QString&, const QString&) override { ++boxes; }

    ModemControl* control = nullptr;
    std::vector<bool> configReady;
    std::vector<bool> communicationReady;
    std::vector<WorkingMode> arranged;
    std::vector<bool> gps;
    std::vector<QByteArray> listings;
    std::vector<QByteArray> loaded;
    std::vector<Job> changes;  // what every save collects
    int texts = 0;
    int closes = 0;
    int boxes = 0;
};

// Short protocol times for a control the test drives.
inline constexpr ProtocolTimes kFastControlTimes{300ms, 20ms, 10ms, 200ms, 100ms};

class ModemControlTest : public testing::Test {
protected:
    static constexpr ProtocolTimes kFast = kFastControlTimes;

    void SetUp() override
    {
        SetThreadLanguage(Language::English);
        control.SetConsole(&console);
        host.control = &control;
        control.SetCommitHook([this](std::string_view name, const QByteArray&) {
            std::lock_guard lock(commitMutex);
            committed.emplace_back(name);
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return console.Count("Start worker...") == 1; }, 2000));
        ASSERT_TRUE(control.OpenPort(device.slavePath(), 115200));
    }

    // Spins the event loop until the modem side has seen `needle` (counting from what it saw before).
    bool DeviceSees(const QByteArray& needle, int timeoutMs = 3000)
    {
        return QTest::qWaitFor(
            [&] {
                received += device.read(1 << 16, 1ms);
                return received.contains(needle);
            },
            timeoutMs);
    }
    // Waits for `needle`, removes it from what the device saw, then answers.
    void Answer(const QByteArray& needle, const QByteArray& reply)
    {
        ASSERT_TRUE(DeviceSees(needle)) << needle.constData();
        received.remove(received.indexOf(needle), needle.size());
        device.write(reply);
    }
    bool ConsoleHas(const QByteArray& text, int count = 1, int timeoutMs = 3000)
    {
        return QTest::qWaitFor([&] { return console.Count(text) >= count; }, timeoutMs);
    }
    std::vector<std::string> Committed()
    {
        std::lock_guard lock(commitMutex);
        return committed;
    }

    // The worker may still call the commit hook while the test ends: what it touches outlives it.
    std::mutex commitMutex;
    std::vector<std::string> committed;
    test::PtyPair device;
    RecordingConsole console;
    RecordingHost host;
    DeviceSettings store;
    ModemControl control{store, kFast, Language::English};
    QByteArray received;
};

}  // namespace quillon::test
