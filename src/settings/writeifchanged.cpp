#include "settings/writeifchanged.h"

#include <algorithm>

namespace quillon {

std::string_view CommandName(std::string_view format)
{
    constexpr std::string_view prefix = "AT+";
    if (!format.starts_with(prefix))
        return {};
    format.remove_prefix(prefix.size());
    return format.substr(0, format.find('='));
}

QByteArray FormatCommand(std::string_view format, QByteArrayView argument)
{
    // Substituted rather than printed: the argument's bytes go out exactly as they are.
    const std::size_t at = format.find('%');
    QByteArray command(format.data(), qsizetype(format.substr(0, at).size()));
    if (at == std::string_view::npos)
        return command;
    command.append(argument);
    const std::string_view rest = format.substr(std::min(at + 2, format.size()));
    command.append(rest.data(), qsizetype(rest.size()));
    return command;
}

QByteArray SentText(const QByteArray& text)
{
    // A line break would end the command early and make the rest a second command.
    const std::size_t end = std::string_view(text.constData(), std::size_t(text.size())).find_first_of("\r\n");
    return end == std::string_view::npos ? text : text.left(qsizetype(end));
}

bool CollectText(DeviceSettings& store, std::string_view name, const QByteArray& shown, std::string_view format,
                 QByteArray& command)
{
    const QByteArray text = SentText(shown);
    if (store.StorePendingText(name, text) == text)
        return false;
    command = FormatCommand(format, text);
    store.NoteCommand(command, text);
    return true;
}

bool CollectIndex(DeviceSettings& store, std::string_view name, int index,
                  std::span<const std::string_view> argumentTable, std::string_view format, QByteArray& command)
{
    const int lastKnown = store.StorePendingIndex(name, index);
    if (index < 0 || index == lastKnown)
        return false;
    if (argumentTable.empty()) {
        command = FormatCommand(format, QByteArray::number(index));
    } else {
        // A list may hold more items than the row's table (items put there before the first fill).
        if (std::size_t(index) >= argumentTable.size())
            return false;
        const std::string_view entry = argumentTable[std::size_t(index)];
        command = FormatCommand(format, QByteArrayView(entry.data(), qsizetype(entry.size())));
    }
    store.NoteCommand(command, index);
    return true;
}

}  // namespace quillon
