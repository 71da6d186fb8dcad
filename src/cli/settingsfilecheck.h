#pragma once
// A settings file checked row by row without a modem: every value a restore could not apply as
// the file has it, so that a restore never passes over a line in silence.
#include "cli/fileproblem.h"

#include <QByteArrayView>
#include <QString>

#include <vector>

namespace quillon::cli {

// Each row `text` names whose value `set` would refuse, or would take with another meaning than a
// restore reads it with ("Disable" for a switch the modem lists as 0 or 1), in the file's order.
// `text` is a settings file as ReadSettingsFile gives it; `file` names it in the problems.
std::vector<FileProblem> CheckSettingsText(const QString& file, QByteArrayView text);

}  // namespace quillon::cli
