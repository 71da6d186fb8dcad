#pragma once
#include <QString>

namespace quillon::cli {

// What a restore could not apply of a settings file as written: a value of a row, or a line or the
// whole file (`message`).
struct FileProblem {
    QString file;
    int line = 0;     // counted from 1; 0: the whole file
    QString row;      // the row's label, as the file names it
    QString value;    // as the file gives it
    QString accepts;  // what the row takes instead
    QString message;  // a problem that is no row's value; of the whole file (line 0), naming the file

    // A problem of a line, or of the whole file (line 0), that is no row's value.
    static FileProblem Of(const QString& file, int line, const QString& message)
    {
        FileProblem problem;
        problem.file = file;
        problem.line = line;
        problem.message = message;
        return problem;
    }

    // "site.cfg:12: Work Mode: 'BOGUS' cannot be restored; it takes one of: ..."
    QString Text() const;
};

}  // namespace quillon::cli
