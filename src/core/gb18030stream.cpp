#include "core/gb18030stream.h"

#include <QStringDecoder>

#include <utility>

namespace quillon {

namespace {

enum class Unit { Whole, Cut, Malformed };

// It only ever sees whole characters and keeps no state between calls, so one per thread serves
// every stream; opening the converter costs more than decoding a batch.
QStringDecoder& WholeCharacterDecoder()
{
    thread_local QStringDecoder decoder("GB18030", QStringConverter::Flag::Stateless);
    return decoder;
}

bool IsLead(uchar byte) { return byte >= 0x81 && byte <= 0xFE; }
bool IsDigit(uchar byte) { return byte >= 0x30 && byte <= 0x39; }
bool IsTrail(uchar byte) { return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFE); }

// The character at `bytes`: one byte, a lead and a trail byte, or lead, digit, lead, digit.
Unit CharacterAt(QByteArrayView bytes, qsizetype* length)
{
    const auto at = [&](qsizetype i) { return uchar(bytes[i]); };
    *length = 1;
    if (!IsLead(at(0)))
        return Unit::Whole;
    if (bytes.size() < 2)
        return Unit::Cut;
    if (IsTrail(at(1))) {
        *length = 2;
        return Unit::Whole;
    }
    if (!IsDigit(at(1)))
        return Unit::Malformed;
    for (qsizetype i = 2; i < 4; ++i) {
        if (bytes.size() <= i)
            return Unit::Cut;
        if (i == 2 ? !IsLead(at(i)) : !IsDigit(at(i)))
            return Unit::Malformed;
    }
    *length = 4;
    return Unit::Whole;
}

}  // namespace

QString Gb18030Stream::Decode(QByteArrayView batch)
{
    // Copied only to join a cut character to the batch that completes it.
    QByteArray joined;
    if (!pending.isEmpty())
        joined = std::exchange(pending, {}).append(batch);
    const QByteArrayView input = joined.isEmpty() ? batch : QByteArrayView(joined);
    // Without a malformed byte the text is one run, whose decoded string is returned as it is.
    QString text;
    qsizetype wholeFrom = 0;  // the run of whole characters not yet decoded
    const auto decodeRun = [&](qsizetype end) {
        text += WholeCharacterDecoder().decode(input.sliced(wholeFrom, end - wholeFrom));
    };
    for (qsizetype i = 0; i < input.size();) {
        qsizetype length = 1;
        switch (CharacterAt(input.sliced(i), &length)) {
        case Unit::Whole:
            i += length;
            break;
        case Unit::Malformed:
            decodeRun(i);
            text += QChar::ReplacementCharacter;
            wholeFrom = ++i;
            break;
        case Unit::Cut:
            decodeRun(i);
            pending = input.sliced(i).toByteArray();
            return text;
        }
    }
    decodeRun(input.size());
    return text;
}

}  // namespace quillon
