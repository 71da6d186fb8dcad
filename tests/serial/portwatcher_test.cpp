// The device watcher where udev may or may not be reachable (containers have no udev): it comes and
// goes cleanly and reports nothing that did not happen.
#include "serial/portwatcher.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

TEST(PortWatcher, ComesAndGoesWithOrWithoutUdev)
{
    for (int round = 0; round < 2; ++round) {
        quillon::PortWatcher watcher;
        QSignalSpy added(&watcher, &quillon::PortWatcher::deviceAdded);
        QSignalSpy removed(&watcher, &quillon::PortWatcher::deviceRemoved);
        QTest::qWait(50);
        if (access("/run/udev/control", F_OK) != 0) {
            EXPECT_FALSE(watcher.IsWatching());
            EXPECT_TRUE(added.isEmpty());
            EXPECT_TRUE(removed.isEmpty());
        }
    }
}

}  // namespace
