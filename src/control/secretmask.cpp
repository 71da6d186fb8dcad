#include "control/secretmask.h"

#include "settings/paramrow.h"

namespace quillon {

namespace {
constexpr const char* kSecretCommands[] = {
    "AT+PASSWORD=", "AT+SMSDPSWD=", "AT+DONPSWD=", "AT+DOFFPSWD=", "AT+ZSPASSWORD=", "AT+SMSCPW=",
};
}  // namespace

bool IsSecretCommand(const QByteArray& command)
{
    for (const char* prefix : kSecretCommands)
        if (command.startsWith(prefix))
            return true;
    return false;
}

bool IsSecretRow(const ParamRow& row)
{
    return IsSecretCommand(QByteArray(row.format.data(), qsizetype(row.format.size())));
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
        // Nothing to hide: "AT+PASSWORD=\r\n" stays as it is.
        if (valueEnd == valueStart)
            return command;
        // "AT+PASSWORD=ab\r\n" has its value from 12 to 14 and becomes "AT+PASSWORD=******\r\n".
        return command.left(valueStart) + kSecretMask.toByteArray() + command.mid(valueEnd);
    }
    return command;
}

}  // namespace quillon
