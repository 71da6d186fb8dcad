#include "terminal/sendpanel.h"

#include "control/consolesink.h"
#include "control/modemcontrol.h"
#include "core/hextext.h"
#include "core/windowmessage.h"
#include "resources/loadtext.h"
#include "settings/devicetext.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <limits>

namespace quillon {

namespace {
// The leading digits of the period field, 0 when there are none.
qint64 LeadingNumber(const QString& text)
{
    qint64 value = 0;
    for (QChar c : QStringView(text).trimmed()) {
        if (c.unicode() < '0' || c.unicode() > '9')
            break;
        value = std::min<qint64>(value * 10 + (c.unicode() - '0'), std::numeric_limits<int>::max());
    }
    return value;
}

// The longest start of `text` whose modem bytes fit `limit`, cut between characters: a character
// split at the end would reach the modem as a broken byte sequence.
QByteArray DeviceBytesWithin(const QString& text, qsizetype limit)
{
    QByteArray whole = DeviceBytes(text);
    if (whole.size() <= limit)
        return whole;
    qsizetype fits = 0, tooLong = text.size();
    while (tooLong - fits > 1) {
        const qsizetype middle = (fits + tooLong) / 2;
        (DeviceBytes(text.left(middle)).size() <= limit ? fits : tooLong) = middle;
    }
    if (fits > 0 && text.at(fits - 1).isHighSurrogate())
        --fits;
    return DeviceBytes(text.left(fits));
}
}  // namespace

SendPanel::SendPanel(ModemControl& modem, ConsoleSink& console, Controls controls, BoxShower showBox, QObject* parent)
    : QObject(parent), modem(modem), console(console), controls(controls), showBox(std::move(showBox))
{
    controls.field->installEventFilter(this);
}

bool SendPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != controls.field || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() != Qt::NoModifier && key->modifiers() != Qt::KeypadModifier)
        return false;
    if (key->key() == Qt::Key_Up) {
        Recall(history.Older({controls.field->text(), controls.hexSend->isChecked()}));
        return true;
    }
    if (key->key() == Qt::Key_Down) {
        Recall(history.Newer());
        return true;
    }
    return false;
}

// The field and the hex switch as they were at that send; the switch's own conversion stays out,
// since the text is already in the form it was sent in.
void SendPanel::Recall(const std::optional<SentLine>& line)
{
    if (!line)
        return;
    controls.hexSend->setChecked(line->hex);
    controls.field->setText(line->text);
}

bool SendPanel::FieldBytes(QByteArray* bytes)
{
    const QString text = controls.field->text();
    if (controls.hexSend->isChecked()) {
        if (!IsHexText(text)) {
            showBox(LoadText(270));
            return false;
        }
        *bytes = ParseHexText(text);
        bytes->truncate(kMaxSendBytes);
    } else {
        *bytes = DeviceBytesWithin(text, kMaxSendBytes);
    }
    return true;
}

void SendPanel::Send()
{
    if (controls.field->text().isEmpty())
        return;
    QByteArray bytes;
    if (!FieldBytes(&bytes))
        return;
    // Only spaces, or a lone digit, in hex: there is nothing to send, not even the line end.
    if (bytes.isEmpty())
        return;
    // The box is labelled "CR in the end", but the modem's applications take LF as the line end.
    if (controls.lineEnd->isChecked())
        bytes.append('\n');
    history.Record({controls.field->text(), controls.hexSend->isChecked()});
    modem.SetTimedSendData(bytes);
    Echo(bytes);
    if (controls.timedSend->isChecked()) {
        const auto period = std::max<qint64>(LeadingNumber(controls.period->text()), kShortestPeriodMs);
        modem.StartTimer(TIMER_TIMED_SEND, std::chrono::milliseconds(period));
    } else {
        modem.SendToPort(bytes);
    }
}

void SendPanel::Echo(const QByteArray& bytes)
{
    const QString caption = controls.timedSend->isChecked()
                                ? LoadText(271) + controls.period->text() + LoadText(272) + QLatin1Char('>')
                                : LoadText(283) + QLatin1Char('>');
    // The caption has a line of its own, so that the echo's hex lines start in the column of the
    // received ones, whatever the caption's length in either language.
    console.AppendToConsole(WM_CONSOLE_CHARS, DeviceBytes(caption) + '\n');
    console.AppendToConsole(WM_CONSOLE_HEX, bytes);
    // An empty block ends the hex line, so that later hex output starts on a line of its own.
    console.AppendToConsole(WM_CONSOLE_CHARS, {});
}

void SendPanel::OnHexSwitch(bool checked)
{
    const QString text = controls.field->text();
    if (text.isEmpty())
        return;
    if (checked) {
        controls.field->setText(BytesToHexText(DeviceBytes(text)) + QLatin1Char(' '));
        return;
    }
    // Text that is not hexadecimal (typed since the switch) stays as it is.
    if (!IsHexText(text))
        return;
    QByteArray bytes = ParseHexText(text);
    if (const qsizetype end = bytes.indexOf('\0'); end >= 0)
        bytes.truncate(end);
    controls.field->setText(DeviceText(bytes));
}

void SendPanel::OnTimedSwitch(bool checked)
{
    if (checked) {
        if (controls.period->text().isEmpty())
            controls.period->setText(QStringLiteral("1000"));
        return;
    }
    modem.LogInfo(LoadText(284));
    modem.StopTimer(TIMER_TIMED_SEND);
}

}  // namespace quillon
