#pragma once
// A line framing in a terminal's termios, and read back from one: a device may keep other values
// than it was given without failing the call (a pseudo-terminal always holds 8 data bits, no parity).

#include "serial/lineframing.h"

#include <termios.h>

namespace quillon {

// Sets data bits, parity (mark and space through CMSPAR), stop bits and flow control; leaves the rest.
void SetFraming(termios& line, const LineFraming& framing);
// What `line` holds. Flow control is XON/XOFF only with both directions on; RTS/CTS goes first.
LineFraming FramingOf(const termios& line);

}  // namespace quillon
