#pragma once
// Tells when a serial device (the udev "tty" subsystem) appears or goes away, on the thread that
// created the watcher. Where udev cannot be reached (a container without udev, no netlink socket)
// it reports nothing and says so through IsWatching().

#include <QObject>
#include <QString>

#include <memory>

struct udev;
struct udev_monitor;
class QSocketNotifier;

namespace quillon {

class PortWatcher : public QObject {
    Q_OBJECT

public:
    explicit PortWatcher(QObject* parent = nullptr);
    ~PortWatcher() override;

    // True while device changes can reach the watcher.
    bool IsWatching() const;

signals:
    void deviceAdded(const QString& devnode);
    void deviceRemoved(const QString& devnode);

private:
    struct UdevDeleter {
        void operator()(udev* context) const;
        void operator()(udev_monitor* monitor) const;
    };

    void ReadDeviceChanges();
    void StopWatching();

    std::unique_ptr<udev, UdevDeleter> context;
    std::unique_ptr<udev_monitor, UdevDeleter> monitor;
    // A child, so it follows the watcher to another thread; goes before the monitor it watches.
    std::unique_ptr<QSocketNotifier> notifier;
};

}  // namespace quillon
