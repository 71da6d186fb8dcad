#pragma once
// `check`: settings files judged by a restore's rules, without a modem.
#include <QString>
#include <QStringList>

namespace quillon::cli {

struct CheckReport {
    QString output;  // one line per problem, or per file that would restore whole; or the JSON
    bool whole = true;  // every file would restore whole
};

CheckReport CheckFiles(const QStringList& files, bool json);

}  // namespace quillon::cli
