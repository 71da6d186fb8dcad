// Console lines from another thread: each is shown before its sender goes on, in sending order.
#include "control/modemcontrol.h"
#include "settings/devicesettings.h"
#include "terminal/outputconsole.h"

#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace quillon;

namespace {

// Counts a block only after the base class has appended it, so a count of n means n blocks are in
// the console. The count is atomic because the sending thread reads it while this object's thread
// raises it.
class CountingConsole : public OutputConsole {
public:
    void AppendToConsole(int kind, const QByteArray& block) override
    {
        OutputConsole::AppendToConsole(kind, block);
        ++shown;
    }
    std::atomic<int> shown{0};
};

TEST(ConsoleThreadsTest, LinesFromAnotherThreadArriveInOrderWhileTheSenderWaits)
{
    CountingConsole console;
    DeviceSettings store;
    ModemControl control{store};
    control.SetConsole(&console);
    ASSERT_TRUE(QTest::qWaitFor([&] { return console.shown == 1; }, 3000));  // the worker's start line

    constexpr int kLines = 50;
    std::atomic<int> shownWhenReturned{-1};
    std::atomic<bool> inOrder{true};
    std::thread sender([&] {
        for (int i = 0; i < kLines; ++i) {
            i % 2 ? control.LogLine(QString::number(i)) : control.LogInfo(QString::number(i));
            shownWhenReturned = console.shown.load();
            if (shownWhenReturned != i + 2)
                inOrder = false;
        }
    });
    // qWaitFor runs the event loop, which the sender's lines need to be shown. Joining first would
    // block this thread while the sender waits for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return console.shown == kLines + 1; }, 5000));
    sender.join();
    EXPECT_TRUE(inOrder);
    const QStringList lines = console.toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), kLines + 1);
    for (int i = 0; i < kLines; ++i)
        EXPECT_EQ(lines[i + 1], QString::number(i));
    control.SetConsole(nullptr);
}

}  // namespace
