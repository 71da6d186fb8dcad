#include "serial/portwatcher.h"

#include <QSocketNotifier>

#include <libudev.h>
#include <unistd.h>

#include <cerrno>

namespace quillon {

namespace {

// udevd announces the devices it has set up to this group; without a running udevd nothing ever
// comes, and libudev then hands out a socket that stays silent. udevd's control socket tells.
bool UdevIsRunning()
{
    return access("/run/udev/control", F_OK) == 0;
}

}  // namespace

void PortWatcher::UdevDeleter::operator()(udev* unused) const
{
    udev_unref(unused);
}

void PortWatcher::UdevDeleter::operator()(udev_monitor* unused) const
{
    udev_monitor_unref(unused);
}

PortWatcher::PortWatcher(QObject* parent) : QObject(parent)
{
    if (!UdevIsRunning())
        return;
    context.reset(udev_new());
    if (!context)
        return;
    monitor.reset(udev_monitor_new_from_netlink(context.get(), "udev"));
    if (!monitor || udev_monitor_filter_add_match_subsystem_devtype(monitor.get(), "tty", nullptr) < 0
        || udev_monitor_enable_receiving(monitor.get()) < 0) {
        monitor.reset();
        return;
    }
    const int fd = udev_monitor_get_fd(monitor.get());
    if (fd < 0) {
        monitor.reset();
        return;
    }
    notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read, this);
    connect(notifier.get(), &QSocketNotifier::activated, this, &PortWatcher::ReadDeviceChanges);
}

PortWatcher::~PortWatcher() = default;

bool PortWatcher::IsWatching() const
{
    return notifier && notifier->isEnabled();
}

// Takes every change that is waiting; the monitor's socket does not block.
void PortWatcher::ReadDeviceChanges()
{
    for (;;) {
        errno = 0;
        std::unique_ptr<udev_device, decltype(&udev_device_unref)> device(
            udev_monitor_receive_device(monitor.get()), &udev_device_unref);
        if (!device) {
            // ENOBUFS: changes were lost while we were busy, the socket itself is fine.
            if (errno != 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR && errno != ENOBUFS)
                StopWatching();  // a broken socket would wake us for ever
            return;
        }
        const char* action = udev_device_get_action(device.get());
        const char* devnode = udev_device_get_devnode(device.get());
        if (!action || !devnode)
            continue;
        if (qstrcmp(action, "add") == 0)
            emit deviceAdded(QString::fromLocal8Bit(devnode));
        else if (qstrcmp(action, "remove") == 0)
            emit deviceRemoved(QString::fromLocal8Bit(devnode));
    }
}

void PortWatcher::StopWatching()
{
    notifier->setEnabled(false);
}

}  // namespace quillon
