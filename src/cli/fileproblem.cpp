#include "cli/fileproblem.h"

namespace quillon::cli {

QString FileProblem::Text() const
{
    return QStringLiteral("%1:%2: %3: '%4' cannot be restored; it takes %5").arg(file).arg(line).arg(row, value, accepts);
}

}  // namespace quillon::cli
