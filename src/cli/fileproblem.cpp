#include "cli/fileproblem.h"

namespace quillon::cli {

QString FileProblem::Text() const
{
    // A problem of the whole file names the file in its message.
    if (line == 0)
        return message;
    const QString where = QStringLiteral("%1:%2").arg(file).arg(line);
    if (!message.isEmpty())
        return QStringLiteral("%1: %2").arg(where, message);
    return QStringLiteral("%1: %2: '%3' cannot be restored; it takes %4").arg(where, row, value, accepts);
}

}  // namespace quillon::cli
