#pragma once
#include <QString>

namespace quillon::cli {

// The serial ports as the window's port list has them, one per line: device path, description,
// maker and USB vendor:product where known.
QString PortListingText();
// The same as --json: a record per port with its name, path and what is known of it.
QString PortListingJson();

}  // namespace quillon::cli
