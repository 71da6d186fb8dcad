/*
 * Checks that text received from the modem is shown with the value of each secret setting replaced
 * by six asterisks and all else unchanged. A simulated listing with six known secrets goes through
 * the mask whole, in small pieces and cut at every position, and is compared with a simple
 * line-by-line masking written here. The mask remembers where it is in a line from one call to the
 * next, so the batches of one stream must go through the same object, and Reset makes it start a
 * new line.
 */
#include "control/secretlinemask.h"
#include "sim/modem_settings.h"

#include <QList>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

using quillon::SecretLineMask;

namespace {

// The six secrets the listing holds, with values found nowhere else in it.
const std::vector<std::pair<std::string, std::string>> kSecrets = {
    {"PASSWORD", "Ppp-Secret-1"},  {"SMSDPSWD", "SmsD-Secret-2"}, {"DONPSWD", "On-Secret-3"},
    {"DOFFPSWD", "Off-Secret-4"}, {"ZSPASSWORD", "Zs-Secret-5"},  {"SMSCPW", "SmsC-Secret-6"},
};
// The listing's own labels for the secret settings, matched at the start of a line and with their
// exact case.
const char* const kSecretLabels[] = {
    "PPP Authentication Password", "Sms Daemon Password", "Data Daemon PPP On Password",
    "Data Daemon PPP Off Password", "ZS password",        "DTU SMS configure password",
};

QByteArray Listing()
{
    quillon::sim::ModemSettings settings;
    for (const auto& [name, value] : kSecrets)
        settings.set(name, value);
    return QByteArray::fromStdString(settings.listing({})) + "\r\nOK\r\n";
}

// The listing as it may be shown, line by line: the value of each secret's line is six asterisks.
QByteArray Masked(const QByteArray& listing)
{
    // Splitting at the line feed leaves the carriage return on each line, so it is put back after
    // the asterisks. The value begins two characters after the colon, past one blank.
    QByteArray masked;
    for (const QByteArray& line : listing.split('\n')) {
        QByteArray shown = line;
        for (const char* label : kSecretLabels) {
            if (line.startsWith(label)) {
                const qsizetype value = line.indexOf(':') + 2;
                shown = line.left(value) + "******\r";
            }
        }
        masked += shown + '\n';
    }
    // Splitting gives one piece more than there are line feeds, so the loop adds one line feed too
    // many.
    masked.chop(1);
    return masked;
}

QByteArray ShownInPieces(const QByteArray& text, qsizetype piece)
{
    SecretLineMask mask;
    QByteArray shown;
    // The last piece may be shorter: 10 bytes in pieces of 3 go in as 3, 3, 3 and 1.
    for (qsizetype at = 0; at < text.size(); at += piece)
        shown += mask.Shown(QByteArrayView(text).sliced(at, qMin(piece, text.size() - at)));
    return shown;
}

TEST(SecretLineMask, ListingShowsEverySecretMaskedAndEveryOtherLineAsItCame)
{
    const QByteArray listing = Listing();
    const QByteArray expected = Masked(listing);
    // Guards the expectation itself: if a label no longer matched the listing, its secret would
    // stand unmasked in the expected text too.
    ASSERT_EQ(expected.count("******"), 6);
    EXPECT_EQ(SecretLineMask().Shown(listing), expected);
    for (const auto& [name, value] : kSecrets)
        EXPECT_FALSE(SecretLineMask().Shown(listing).contains(QByteArray::fromStdString(value))) << name;
}

// Batches are cut anywhere: in a label, between a label and its colon, inside a value, between
// CR and LF.
TEST(SecretLineMask, EverySplitShowsTheSameText)
{
    const QByteArray listing = Listing();
    const QByteArray expected = Masked(listing);
    for (qsizetype piece : {1, 2, 3, 5, 7, 13, 64})
        EXPECT_EQ(ShownInPieces(listing, piece), expected) << "pieces of " << piece;
    // The first and the last cut leave one of the two batches empty, which must change nothing.
    for (qsizetype cut = 0; cut <= listing.size(); ++cut) {
        SecretLineMask mask;
        QByteArray shown = mask.Shown(listing.first(cut));
        shown += mask.Shown(listing.sliced(cut));
        ASSERT_EQ(shown, expected) << "cut at " << cut;
    }
}

TEST(SecretLineMask, Lines)
{
    const struct {
        const char* name;
        QByteArray received;
        QByteArray shown;
    } cases[] = {
        {"EchoOfAWrite", "AT+PASSWORD=hunter2\r\nOK\r\n", "AT+PASSWORD=******\r\nOK\r\n"},
        {"EchoOfAnotherWrite", "AT+SMSCPW=99\r\n", "AT+SMSCPW=******\r\n"},
        {"EmptyValueStaysEmpty", "ZS password      :\r\nZSID: 7\r\n", "ZS password      :\r\nZSID: 7\r\n"},
        {"BlanksBeforeTheValueStay", "ZS password:  \tab cd\r\n", "ZS password:  \t******\r\n"},
        {"ValueUpToTheLineEndWhateverItHolds", "ZS password: a:b c\nnext: 1\n", "ZS password: ******\nnext: 1\n"},
        {"LoneCrEndsTheLine", "ZS password: x\rUser: y\r", "ZS password: ******\rUser: y\r"},
        {"LabelElsewhereInTheLine", "+ ZS password = : x\r\n", "+ ZS password = : ******\r\n"},
        {"OtherSettingsStay", "PPP Authentication User Id: guest\r\n", "PPP Authentication User Id: guest\r\n"},
        {"OtherCommandsStay", "AT+USERNAME=guest\r\n", "AT+USERNAME=guest\r\n"},
        {"LabelsAreCaseSensitive", "zs password: x\r\n", "zs password: x\r\n"},
        {"NulInTheValueIsMaskedToo", QByteArray("ZS password: a\0b\r\n", 18), "ZS password: ******\r\n"},
    };
    // Each row gets a mask of its own, so no row starts inside another's line. The row with a NUL
    // gives its size, 18, because a plain string would end at the NUL.
    for (const auto& c : cases)
        EXPECT_EQ(SecretLineMask().Shown(c.received), c.shown) << c.name;
}

TEST(SecretLineMask, ResetStartsANewLine)
{
    SecretLineMask mask;
    // The asterisks appear with the first characters of the value, without waiting for the line
    // end. Without the reset, "cd" would count as more of the same value.
    EXPECT_EQ(mask.Shown("ZS password: ab"), "ZS password: ******");
    mask.Reset();
    EXPECT_EQ(mask.Shown("cd\r\n"), "cd\r\n");
}

}  // namespace
