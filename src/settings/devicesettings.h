#pragma once
// What the device is believed to hold, per parameter, and what the pages last read for it.
// One slot per parameter, named after its AT command ("IPAD", "MODE"); a parameter that two pages
// show is one slot. Nothing persists it.
#include <QByteArray>

#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace quillon {

// Text and IP address parameters, as the bytes the modem is sent.
struct TextSetting {
    QByteArray pending;
    QByteArray lastKnown;
};

// Drop-down parameters: a selected index, -1 for no selection.
struct IndexSetting {
    int pending = 0;
    int lastKnown = 0;
};

// Every member takes the lock for one read or one update of one slot and never holds it longer,
// so the worker and the UI thread may both use the store at any time.
class DeviceSettings {
public:
    DeviceSettings() = default;
    DeviceSettings(const DeviceSettings&) = delete;
    DeviceSettings& operator=(const DeviceSettings&) = delete;

    // A slot never used reads as its starting value.
    TextSetting Text(std::string_view name) const;
    IndexSetting Index(std::string_view name) const;

    // lastKnown := value, after the device's listing was shown.
    void RememberText(std::string_view name, const QByteArray& value);
    void RememberIndex(std::string_view name, int value);

    // pending := value; answers lastKnown as it was at that moment.
    QByteArray StorePendingText(std::string_view name, const QByteArray& value);
    int StorePendingIndex(std::string_view name, int value);
    // The pending value a write command carries, noted when the command is made.
    void NoteCommand(const QByteArray& command, const QByteArray& value);
    void NoteCommand(const QByteArray& command, int value);

    // Once the device confirmed `command`: lastKnown := the pending value that command carried.
    // A later collection may have changed pending meanwhile (a second save while the first one's
    // jobs still run); the device holds what it was sent, not what the page shows now.
    // A command never noted commits pending.
    void CommitPending(std::string_view name, const QByteArray& command);

private:
    template <typename Setting>
    using SlotTable = std::map<std::string, Setting, std::less<>>;

    mutable std::mutex lock;
    SlotTable<TextSetting> texts;
    SlotTable<IndexSetting> indices;
    // Keyed by the whole command, which names its parameter; as many entries as distinct writes.
    std::map<QByteArray, QByteArray> textCarried;
    std::map<QByteArray, int> indexCarried;
};

}  // namespace quillon
