#include "serial/rfc2217framing.h"

#include <gensio/sergensio.h>

namespace quillon {

int ServerParity(Parity parity)
{
    switch (parity) {
    case Parity::None:
        return SERGENSIO_PARITY_NONE;
    case Parity::Even:
        return SERGENSIO_PARITY_EVEN;
    case Parity::Odd:
        return SERGENSIO_PARITY_ODD;
    case Parity::Mark:
        return SERGENSIO_PARITY_MARK;
    case Parity::Space:
        return SERGENSIO_PARITY_SPACE;
    }
    return SERGENSIO_PARITY_NONE;
}

int ServerFlow(FlowControl flow)
{
    switch (flow) {
    case FlowControl::None:
        return SERGENSIO_FLOWCONTROL_NONE;
    case FlowControl::RtsCts:
        return SERGENSIO_FLOWCONTROL_RTS_CTS;
    case FlowControl::XonXoff:
        return SERGENSIO_FLOWCONTROL_XON_XOFF;
    }
    return SERGENSIO_FLOWCONTROL_NONE;
}

std::optional<LineFraming> ServerFraming::Framing() const
{
    if (!dataBits || !parity || !stopBits || !flow)
        return std::nullopt;
    LineFraming held;
    held.dataBits = *dataBits;
    held.stopBits = *stopBits;
    std::optional<Parity> heldParity;
    for (Parity each : kParities)
        if (ServerParity(each) == *parity)
            heldParity = each;
    std::optional<FlowControl> heldFlow;
    for (FlowControl each : kFlows)
        if (ServerFlow(each) == *flow)
            heldFlow = each;
    if (!heldParity || !heldFlow)
        return std::nullopt;
    held.parity = *heldParity;
    held.flow = *heldFlow;
    return held;
}

}  // namespace quillon
