#pragma once
// What quillon-cli prints on stdout when the ports are done: the parameters of `show` as a table or
// as JSON, the outcome of each write, and the summary of several ports.
#include <QString>

#include <vector>

namespace quillon::cli {

class PortRun;
struct CliOptions;

QString ShowText(const std::vector<PortRun*>& runs, bool showSecrets);
QString ShowJson(const std::vector<PortRun*>& runs, bool showSecrets);
// set and restore: each parameter written, refused or (for set) unchanged.
QString WriteReportText(const std::vector<PortRun*>& runs, const CliOptions& options);
// One line per port: its outcome and why.
QString SummaryTable(const std::vector<PortRun*>& runs);

}  // namespace quillon::cli
