/*
 * Checks that MaskSecrets hides the value of each of the six password commands before a command is
 * shown, and returns other text as it is.
 */
#include "control/secretmask.h"

#include <gtest/gtest.h>

using quillon::MaskSecrets;

TEST(SecretMask, HidesEveryPasswordCommandAndNothingElse)
{
    const struct {
        QByteArray command;
        QByteArray shown;
    } cases[] = {
        {"AT+PASSWORD=hunter2\r\n", "AT+PASSWORD=******\r\n"},
        {"AT+SMSDPSWD=1234\r\n", "AT+SMSDPSWD=******\r\n"},
        {"AT+DONPSWD=ab\r\n", "AT+DONPSWD=******\r\n"},
        {"AT+DOFFPSWD=a-very-long-secret\r\n", "AT+DOFFPSWD=******\r\n"},
        {"AT+ZSPASSWORD=x\r\n", "AT+ZSPASSWORD=******\r\n"},
        {"AT+SMSCPW=9\r\n", "AT+SMSCPW=******\r\n"},
        {"AT+PASSWORD=\r\n", "AT+PASSWORD=\r\n"},
        {"AT+USERNAME=guest\r\n", "AT+USERNAME=guest\r\n"},
        {"AT+IPAD=10.0.0.1\r\n", "AT+IPAD=10.0.0.1\r\n"},
        {"---", "---"},
    };
    // The six asterisks do not depend on the password's length, and an empty password stays empty,
    // with no asterisks.
    for (const auto& c : cases)
        EXPECT_EQ(MaskSecrets(c.command), c.shown) << c.command.constData();
}
