/*
 * Turns a line's framing into text and back, and compares two framings part by part. The parsers
 * hold no table of their own: they try each known choice through ParityLetter or FlowWord, so a
 * changed letter or word changes both directions together. The flow control stays outside the
 * three-character form; Parse takes it as an argument, so Text's output with a flow name does not
 * parse back.
 */
#include "serial/lineframing.h"

namespace quillon {

char ParityLetter(Parity parity)
{
    switch (parity) {
    case Parity::None:
        return 'N';
    case Parity::Even:
        return 'E';
    case Parity::Odd:
        return 'O';
    case Parity::Mark:
        return 'M';
    case Parity::Space:
        return 'S';
    }
    // Reached only by a value outside the enumerators. Without a default case the compiler can
    // warn when a new parity has no letter.
    return 'N';
}

const char* FlowWord(FlowControl flow)
{
    switch (flow) {
    case FlowControl::None:
        return "none";
    case FlowControl::RtsCts:
        return "rtscts";
    case FlowControl::XonXoff:
        return "xonxoff";
    }
    return "none";
}

const char* FlowName(FlowControl flow)
{
    switch (flow) {
    case FlowControl::None:
        return "";
    case FlowControl::RtsCts:
        return "RTS/CTS";
    case FlowControl::XonXoff:
        return "XON/XOFF";
    }
    return "";
}

std::optional<FlowControl> ParseFlowWord(const QString& word)
{
    // Only the command-line words match, not FlowName's texts: "RTSCTS" gives RtsCts, "RTS/CTS"
    // gives nothing.
    for (FlowControl flow : kFlows)
        if (word.compare(QLatin1String(FlowWord(flow)), Qt::CaseInsensitive) == 0)
            return flow;
    return std::nullopt;
}

QString LineFraming::FramingText() const
{
    return QString::number(dataBits) + QLatin1Char(ParityLetter(parity)) + QString::number(stopBits);
}

QString LineFraming::Text() const
{
    if (flow == FlowControl::None)
        return FramingText();
    return FramingText() + QLatin1Char(' ') + QLatin1String(FlowName(flow));
}

std::optional<LineFraming> LineFraming::Parse(const QString& text, FlowControl flow)
{
    if (text.size() != 3)
        return std::nullopt;
    LineFraming framing;
    framing.flow = flow;
    const QChar data = text.at(0);
    const QChar stop = text.at(2);
    if ((data != QLatin1Char('7') && data != QLatin1Char('8')) || (stop != QLatin1Char('1') && stop != QLatin1Char('2')))
        return std::nullopt;
    framing.dataBits = data.digitValue();
    framing.stopBits = stop.digitValue();
    // For "7e2" the letter becomes 'E', which finds Even, between 7 data bits and 2 stop bits;
    // "8X1" finds no parity and is refused.
    const QChar letter = text.at(1).toUpper();
    for (Parity parity : kParities) {
        if (letter == QLatin1Char(ParityLetter(parity))) {
            framing.parity = parity;
            return framing;
        }
    }
    return std::nullopt;
}

QList<FramingPart> FramingDifferences(const LineFraming& asked, const LineFraming& held)
{
    QList<FramingPart> parts;
    if (asked.dataBits != held.dataBits)
        parts << FramingPart::DataBits;
    if (asked.parity != held.parity)
        parts << FramingPart::Parity;
    if (asked.stopBits != held.stopBits)
        parts << FramingPart::StopBits;
    if (asked.flow != held.flow)
        parts << FramingPart::Flow;
    return parts;
}

}  // namespace quillon
