#pragma once
// What quillon-cli prints when the ports are done: the parameters of `show` as a table, the outcome
// of each write, every port's record as JSON, and the summary of several ports.
#include "cli/clioptions.h"

#include <QJsonArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace quillon::cli {

class PortRun;

QString ShowText(const std::vector<PortRun*>& runs, bool showSecrets);
// --json, for every command and any number of ports: {"format": 1, "command": ..., "ports": [...]}
// with one record per port, failed ones included (see the README).
QString JsonReport(const std::vector<PortRun*>& runs, const CliOptions& options);
// Every command's JSON: {"format": 1, "command": ..., key: records}.
QString JsonEnvelope(Command command, const QString& key, const QJsonArray& records);
// --json when the arguments stopped the command before any port opened: no port records, and each
// problem as the text on stderr says it.
QString JsonUsageProblems(const QString& command, const QStringList& problems);
// version: the modem's answer, one line per port.
QString VersionText(const std::vector<PortRun*>& runs);
// set and restore: each parameter written, refused or (for set) unchanged.
QString WriteReportText(const std::vector<PortRun*>& runs, const CliOptions& options);
// One line per port: its outcome and why.
QString SummaryTable(const std::vector<PortRun*>& runs);

}  // namespace quillon::cli
