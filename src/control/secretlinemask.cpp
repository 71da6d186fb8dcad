/*
 * Filters received text one byte at a time: Shown passes each byte to Take, which copies, replaces
 * or drops it according to place, while TakeInLine compares the end of the line with the triggers
 * built in the constructor. Both place and tail outlive a call, so a label or value cut between
 * two batches is still caught. Batches must therefore come in the order received.
 */
#include "control/secretlinemask.h"

#include "control/secretmask.h"
#include "settings/pagerows.h"

namespace quillon {

namespace {

QByteArray Bytes(std::string_view text)
{
    return QByteArray(text.data(), qsizetype(text.size()));
}
}  // namespace

// The secrets are the rows whose command carries one: their listing labels, and their commands up
// to the "=" as the modem echoes them.
SecretLineMask::SecretLineMask()
{
    for (std::span<const ParamRow> rows : PageRowTables()) {
        for (const ParamRow& row : rows) {
            const QByteArray format = Bytes(row.format);
            if (!IsSecretCommand(format))
                continue;
            triggers.push_back({Bytes(row.listingLabel), Place::BeforeColon});
            // For "AT+PASSWORD=%s\r\n" the "=" is at 11, so left(12) keeps "AT+PASSWORD=".
            triggers.push_back({format.left(format.indexOf('=') + 1), Place::BeforeValue});
        }
    }
    for (const Trigger& trigger : triggers) {
        longestTrigger = qMax(longestTrigger, trigger.text.size());
        // back() needs a non-empty text, so a secret's row must have a listing label.
        endsTrigger[static_cast<unsigned char>(trigger.text.back())] = true;
    }
}

QByteArray SecretLineMask::Shown(QByteArrayView received)
{
    QByteArray shown;
    shown.reserve(received.size() + kSecretMask.size());
    for (const char byte : received)
        Take(byte, shown);
    return shown;
}

void SecretLineMask::Reset()
{
    place = Place::Line;
    tail.clear();
}

void SecretLineMask::Take(char byte, QByteArray& shown)
{
    // Tested before place, so that either line-end byte ends a value and the next line shows
    // again.
    if (byte == '\r' || byte == '\n') {
        Reset();
        shown += byte;
        return;
    }
    switch (place) {
    case Place::Line:
        TakeInLine(byte, shown);
        break;
    case Place::BeforeColon:
        shown += byte;
        if (byte == ':')
            place = Place::BeforeValue;
        break;
    case Place::BeforeValue:
        if (byte == ' ' || byte == '\t') {
            shown += byte;
            break;
        }
        // The mask replaces the first value byte and later ones are dropped; an empty value shows
        // no mask.
        shown += kSecretMask;
        place = Place::Value;
        break;
    case Place::Value:
        break;
    }
}

void SecretLineMask::TakeInLine(char byte, QByteArray& shown)
{
    shown += byte;
    tail += byte;
    // Trimmed in steps rather than per byte: only its last longestTrigger bytes matter.
    if (tail.size() >= 4 * longestTrigger)
        tail.remove(0, tail.size() - longestTrigger);
    if (!endsTrigger[static_cast<unsigned char>(byte)])
        return;
    for (const Trigger& trigger : triggers) {
        if (tail.endsWith(trigger.text)) {
            place = trigger.next;
            tail.clear();
            return;
        }
    }
}

}  // namespace quillon
