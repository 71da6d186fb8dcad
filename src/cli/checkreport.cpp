/*
 * Judges settings files without a modem and gathers the verdicts into one report, as text or as
 * JSON. Each file's verdict is flattened into one list ordered by line, and both the text lines
 * and the JSON record are built from that list, so the two tell the same problems. One problem in
 * one file is enough to clear the report's `whole`.
 */
#include "cli/checkreport.h"

#include "cli/reports.h"
#include "cli/settingsfileverdict.h"
#include "resources/loadtext.h"

#include <QJsonObject>

namespace quillon::cli {

namespace {

// Each reason the file would not restore whole, in the order of its lines.
std::vector<FileProblem> ProblemsOf(const QString& file, const SettingsFileVerdict& verdict)
{
    std::vector<FileProblem> problems;
    if (verdict.truncated)
        problems.push_back(FileProblem::Of(file, 0, LoadText(1476).arg(file)));
    problems.insert(problems.end(), verdict.problems.begin(), verdict.problems.end());
    problems.insert(problems.end(), verdict.passedOver.begin(), verdict.passedOver.end());
    std::stable_sort(problems.begin(), problems.end(),
                     [](const FileProblem& a, const FileProblem& b) { return a.line < b.line; });
    return problems;
}

QJsonObject ProblemJson(const FileProblem& problem)
{
    QJsonObject record{{QStringLiteral("line"), problem.line}, {QStringLiteral("text"), problem.Text()}};
    // Without a row these three keys are left out, not written empty.
    if (!problem.row.isEmpty()) {
        record.insert(QStringLiteral("row"), problem.row);
        record.insert(QStringLiteral("value"), problem.value);
        record.insert(QStringLiteral("accepts"), problem.accepts);
    }
    return record;
}

}  // namespace

CheckReport CheckFiles(const QStringList& files, bool json)
{
    CheckReport report;
    QJsonArray records;
    for (const QString& file : files) {
        const std::vector<FileProblem> problems = ProblemsOf(file, CheckSettingsFile(file));
        report.whole = report.whole && problems.empty();
        QJsonArray listed;
        for (const FileProblem& problem : problems) {
            listed.append(ProblemJson(problem));
            report.output += problem.Text() + QLatin1Char('\n');
        }
        if (problems.empty())
            report.output += QStringLiteral("%1: would restore whole\n").arg(file);
        records.append(QJsonObject{
            {QStringLiteral("file"), file}, {QStringLiteral("ok"), problems.empty()}, {QStringLiteral("problems"), listed}});
    }
    // Replaces the text gathered above, so that the output is a single JSON document.
    if (json)
        report.output = JsonEnvelope(Command::Check, QStringLiteral("files"), records);
    return report;
}

}  // namespace quillon::cli
