#pragma once
// A settings file checked row by row without a modem: every value a restore could not apply as
// the file has it, so that a restore never passes over a line in silence.
#include <QByteArrayView>
#include <QString>

#include <vector>

namespace quillon::cli {

// A value of a settings file that a restore could not apply as written.
struct FileProblem {
    QString file;
    int line = 0;     // counted from 1
    QString row;      // the row's label, as the file names it
    QString value;    // as the file gives it
    QString accepts;  // what the row takes instead

    // "site.cfg:12: Work Mode: 'BOGUS' cannot be restored; it takes one of: ..."
    QString Text() const;
};

// Each row `text` names whose value `set` would refuse, or would take with another meaning than a
// restore reads it with ("Disable" for a switch the modem lists as 0 or 1), in the file's order.
// `text` is a settings file as ReadSettingsFile gives it; `file` names it in the problems.
std::vector<FileProblem> CheckSettingsText(const QString& file, QByteArrayView text);

}  // namespace quillon::cli
