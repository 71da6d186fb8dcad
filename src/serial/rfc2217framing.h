#pragma once
// A line framing in RFC 2217's words, as gensio's serial calls give and take them, and what a server
// answered for it.
#include "serial/lineframing.h"

#include <optional>

namespace quillon {

// The sergensio codes of parity and flow control.
int ServerParity(Parity parity);
int ServerFlow(FlowControl flow);

// What an RFC 2217 server answered for the framing's four settings; nothing for one unanswered.
struct ServerFraming {
    std::optional<int> dataBits, parity, stopBits, flow;

    // Nothing when a setting went unanswered or came back as a value no framing has.
    std::optional<LineFraming> Framing() const;
};

}  // namespace quillon
