#pragma once
// A failed call on the serial port, told as what happened and what to do about it.
#include "serial/cserialport.h"

#include <QString>

namespace quillon::cli {

QString PortFaultText(const PortFault& fault, const QString& devicePath, int baud);

}  // namespace quillon::cli
