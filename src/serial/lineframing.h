#pragma once
// How characters are framed on the line beside the baud rate: data bits, parity, stop bits and flow
// control. 8N1 without flow control unless the user chooses otherwise.

#include <QString>
#include <QList>

#include <optional>

namespace quillon {

enum class Parity { None, Even, Odd, Mark, Space };
enum class FlowControl { None, RtsCts, XonXoff };
// Every choice, in the order the port row lists them.
inline constexpr Parity kParities[] = {Parity::None, Parity::Even, Parity::Odd, Parity::Mark, Parity::Space};
inline constexpr FlowControl kFlows[] = {FlowControl::None, FlowControl::RtsCts, FlowControl::XonXoff};

struct LineFraming {
    int dataBits = 8;  // 7 or 8
    Parity parity = Parity::None;
    int stopBits = 1;  // 1 or 2
    FlowControl flow = FlowControl::None;

    bool IsDefault() const { return *this == LineFraming{}; }
    // Start bit, data bits, parity bit, stop bits: the bits one character takes on the line.
    int BitsPerCharacter() const { return 1 + dataBits + (parity == Parity::None ? 0 : 1) + stopBits; }
    // "8N1", "7E2": data bits, parity letter, stop bits.
    QString FramingText() const;
    // "8N1", "7E2 RTS/CTS": the framing, then the flow control when there is one.
    QString Text() const;

    // "8N1", "8E1", "7O1", "8M1", "8S2" (letters in either case) into the framing's first three parts.
    static std::optional<LineFraming> Parse(const QString& text, FlowControl flow = FlowControl::None);

    friend bool operator==(const LineFraming&, const LineFraming&) = default;
};

// 'N', 'E', 'O', 'M', 'S'.
char ParityLetter(Parity parity);
// "none", "rtscts", "xonxoff" for the command line; "RTS/CTS", "XON/XOFF" (none: empty) for texts.
const char* FlowWord(FlowControl flow);
const char* FlowName(FlowControl flow);
std::optional<FlowControl> ParseFlowWord(const QString& word);

// The parts a device holds other than asked, in the order data bits, parity, stop bits, flow.
enum class FramingPart { DataBits, Parity, StopBits, Flow };
QList<FramingPart> FramingDifferences(const LineFraming& asked, const LineFraming& held);

}  // namespace quillon
