#pragma once
#include <QString>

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

}  // namespace quillon::cli
