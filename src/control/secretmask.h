#pragma once
#include <QByteArray>

#include <QByteArrayView>

namespace quillon {

struct ParamRow;

// What a secret shows as: a fixed length, so that the text does not tell the secret's length.
inline constexpr QByteArrayView kSecretMask = "******";

// The command as it may be shown or traced: the value of a password or access-code command is
// replaced by asterisks. What goes to the modem is never this text.
QByteArray MaskSecrets(const QByteArray& command);
// Whether the command (or a command format, "AT+PASSWORD=%s\r\n") carries a secret.
bool IsSecretCommand(const QByteArray& command);
// Whether the row's value is a secret.
bool IsSecretRow(const ParamRow& row);

}  // namespace quillon
