#pragma once
// The words for a line framing in the calling thread's language: the settings' names (the port
// row's labels) and the line that says a port did not take one.
#include "serial/lineframing.h"

#include <QString>

namespace quillon {

// The text numbers of the settings' names, which label the port row's lists as well.
inline constexpr int kDataBitsText = 1500;
inline constexpr int kParityText = 114;
inline constexpr int kStopBitsText = 1501;
inline constexpr int kFlowControlText = 1502;

QString FramingPartName(FramingPart part);
// "%1 did not take 7E1 (Data bits, Parity): it holds 8N1. ..." with `where` the device or server.
QString FramingRefusalText(const QString& where, const LineFraming& asked, const LineFraming& held);

}  // namespace quillon
