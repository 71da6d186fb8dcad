#include "control/secretmask.h"

namespace quillon {

namespace {
constexpr const char* kSecretCommands[] = {
    "AT+PASSWORD=", "AT+SMSDPSWD=", "AT+DONPSWD=", "AT+DOFFPSWD=", "AT+ZSPASSWORD=", "AT+SMSCPW=",
};
// A fixed length, so the shown text does not tell the secret's length either.
constexpr char kMask[] = "******";
}  // namespace

bool IsSecretCommand(const QByteArray& command)
{
    for (const char* prefix : kSecretCommands)
        if (command.startsWith(prefix))
            return true;
    return false;
}

QByteArray MaskSecrets(const QByteArray& command)
{
    for (const char* prefix : kSecretCommands) {
        if (!command.startsWith(prefix))
            continue;
        const qsizetype valueStart = qsizetype(qstrlen(prefix));
        qsizetype valueEnd = command.indexOf("\r\n", valueStart);
        if (valueEnd < 0)
            valueEnd = command.size();
        if (valueEnd == valueStart)
            return command;
        return command.left(valueStart) + kMask + command.mid(valueEnd);
    }
    return command;
}

}  // namespace quillon
