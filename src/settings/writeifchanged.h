#pragma once
// The write-if-changed rule: a control's value becomes at most one AT command, and only when it
// differs from what the device is believed to hold.
#include "settings/devicesettings.h"

#include <QByteArray>
#include <QByteArrayView>

#include <span>
#include <string_view>

namespace quillon {

// The parameter a command format writes: "IPAD" for "AT+IPAD=%s\r\n".
std::string_view CommandName(std::string_view format);

// The format with its one conversion ("%s" or "%d") replaced by the argument's bytes.
QByteArray FormatCommand(std::string_view format, QByteArrayView argument);

// A text as a command carries it: up to its first CR or LF.
QByteArray SentText(const QByteArray& text);

// Both store what the control shows as the slot's pending value, changed or not. On true,
// `command` holds the finished command; on false it is left as it was.
// A text is taken as SentText gives it.
bool CollectText(DeviceSettings& store, std::string_view name, const QByteArray& text, std::string_view format,
                 QByteArray& command);
// The argument is the index as a decimal number when `argumentTable` is empty, else the table's
// entry at the index. No selection (-1) never yields a command.
bool CollectIndex(DeviceSettings& store, std::string_view name, int index,
                  std::span<const std::string_view> argumentTable, std::string_view format, QByteArray& command);

}  // namespace quillon
