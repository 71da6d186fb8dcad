#include "settings/devicesettings.h"

namespace quillon {

namespace {

template <typename Setting>
Setting& SlotOf(std::map<std::string, Setting, std::less<>>& table, std::string_view name)
{
    // Searched by string_view first, so a key string is built only when the slot is new.
    if (auto found = table.find(name); found != table.end())
        return found->second;
    return table.try_emplace(std::string(name)).first->second;
}

template <typename Setting>
Setting CopyOf(const std::map<std::string, Setting, std::less<>>& table, std::string_view name)
{
    const auto found = table.find(name);
    // A copy, so the caller refers to nothing in the map once the lock is released; reading an
    // unknown name adds no slot.
    return found != table.end() ? found->second : Setting{};
}

}  // namespace

TextSetting DeviceSettings::Text(std::string_view name) const
{
    std::lock_guard guard(lock);
    return CopyOf(texts, name);
}

IndexSetting DeviceSettings::Index(std::string_view name) const
{
    std::lock_guard guard(lock);
    return CopyOf(indices, name);
}

void DeviceSettings::RememberText(std::string_view name, const QByteArray& value)
{
    std::lock_guard guard(lock);
    SlotOf(texts, name).lastKnown = value;
}

void DeviceSettings::RememberIndex(std::string_view name, int value)
{
    std::lock_guard guard(lock);
    SlotOf(indices, name).lastKnown = value;
}

QByteArray DeviceSettings::StorePendingText(std::string_view name, const QByteArray& value)
{
    std::lock_guard guard(lock);
    TextSetting& setting = SlotOf(texts, name);
    setting.pending = value;
    return setting.lastKnown;
}

int DeviceSettings::StorePendingIndex(std::string_view name, int value)
{
    std::lock_guard guard(lock);
    IndexSetting& setting = SlotOf(indices, name);
    setting.pending = value;
    return setting.lastKnown;
}

void DeviceSettings::NoteCommand(const QByteArray& command, const QByteArray& value)
{
    std::lock_guard guard(lock);
    textCarried[command] = value;
}

void DeviceSettings::NoteCommand(const QByteArray& command, int value)
{
    std::lock_guard guard(lock);
    indexCarried[command] = value;
}

void DeviceSettings::CommitPending(std::string_view name, const QByteArray& command)
{
    std::lock_guard guard(lock);
    // The name does not tell whether it is a text or an index, so both tables are tried; a name in
    // neither changes nothing.
    if (auto found = texts.find(name); found != texts.end()) {
        const auto carried = textCarried.find(command);
        found->second.lastKnown = carried != textCarried.end() ? carried->second : found->second.pending;
    }
    if (auto found = indices.find(name); found != indices.end()) {
        const auto carried = indexCarried.find(command);
        // With 5 noted for the command and 7 pending since then, lastKnown becomes 5.
        found->second.lastKnown = carried != indexCarried.end() ? carried->second : found->second.pending;
    }
}

}  // namespace quillon
