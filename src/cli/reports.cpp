/*
 * Turns the runs of a command into what is printed: tables and lines for a reader, one JSON
 * document for a script. Nothing here changes a run, but the reports expect ended ones, since a
 * run still going does not count as succeeded and would be told as failed. Both forms draw on the
 * same helpers for masked values, verdicts, unsent writes and unchanged names, so they agree about
 * a port. Each JSON document starts in Envelope and leaves through JsonText.
 */
#include "cli/reports.h"

#include "cli/argumentcheck.h"
#include "cli/clioptions.h"
#include "cli/portrun.h"
#include "control/secretmask.h"
#include "resources/loadtext.h"
#include "settings/devicetext.h"
#include "settings/writeifchanged.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <algorithm>

namespace quillon::cli {

namespace {

// Only the listing of settings comes through here. The values in write reports were already masked
// by PortRun, and showSecrets does not uncover them.
QString Value(const ParamEntry& entry, bool showSecrets)
{
    if (IsSecretRow(*entry.row) && !showSecrets)
        return QString::fromLatin1(kSecretMask);
    return ShownValue(*entry.row, entry.state);
}

// The rows a listing named, in the pages' order: the parameters this modem has.
std::vector<const ParamEntry*> Listed(const PortRun& run)
{
    // The pointers lead into the run's own entries, so they must not outlive the run.
    std::vector<const ParamEntry*> listed;
    for (const ParamEntry& entry : run.Values().Entries())
        if (entry.listed)
            listed.push_back(&entry);
    return listed;
}

// These words are also the "result" of a write in the JSON, so changing one changes what scripts
// compare.
QString Verdict(const WriteReport& write)
{
    if (write.Confirmed())
        return QStringLiteral("written");
    if (write.Refused())
        return QStringLiteral("refused");
    // Cut off with the port, or never answered: the modem may hold the value, or not.
    return write.cutOff || write.state == ReplyState::Cancelled ? QStringLiteral("not confirmed")
                                                                 : QStringLiteral("not answered");
}

// A report has no row when PortRun found no entry whose command name matched the write.
QString WrittenName(const WriteReport& write)
{
    return write.row ? Latin1(CommandName(write.row->format)) : QStringLiteral("?");
}

// Writes queued but never sent: the port ended first.
qint64 NotSent(const PortRun& run)
{
    // With 5 writes queued and 3 reported, 2 were not sent. A write that was cut off has a report
    // too, so it is told by its verdict and not counted here.
    return std::max<qint64>(0, run.WritesQueued() - qint64(run.Writes().size()));
}

// The names `set` was given that no write was needed for.
QStringList UnchangedAssignments(const PortRun& run, const CliOptions& options)
{
    // On a failed port a missing write may just as well mean that the run never got that far, so
    // no name is called unchanged.
    QStringList unchanged;
    if (!run.Succeeded())
        return unchanged;
    // A dry run fills only the planned writes; looking at the sent ones would make every given
    // name seem unchanged.
    const std::vector<WriteReport>& writes = options.dryRun ? run.PlannedWrites() : run.Writes();
    for (const Assignment& assignment : options.assignments)
        if (std::none_of(writes.begin(), writes.end(),
                         [&](const WriteReport& w) { return w.row && ParamValues::Names(*w.row, assignment.name); }))
            unchanged << assignment.name;
    return unchanged;
}

// The count includes failed runs: of two ports with one failed, the other still gets its heading.
QString Header(const std::vector<PortRun*>& runs, const PortRun& run)
{
    return runs.size() > 1 ? QStringLiteral("== %1 ==\n").arg(run.Name()) : QString();
}

}  // namespace

QString ShowText(const std::vector<PortRun*>& runs, bool showSecrets)
{
    QString text;
    for (const PortRun* run : runs) {
        // The reason for a failure is not told here; SummaryTable and the JSON carry it.
        if (!run->Succeeded())
            continue;
        text += Header(runs, *run);
        const auto listed = Listed(*run);
        // The widths are measured over all rows before the first is printed, and anew for each
        // port, as ports may list different parameters.
        int pageWidth = 0, labelWidth = 0, nameWidth = 0;
        for (const ParamEntry* entry : listed) {
            pageWidth = std::max(pageWidth, int(LoadText(ParamValues::PageTitleText(entry->page)).size()));
            labelWidth = std::max(labelWidth, int(entry->row->listingLabel.size()));
            nameWidth = std::max(nameWidth, int(CommandName(entry->row->format).size()));
        }
        // A negative width aligns to the left. The value is filled in last, so a "%1" inside it is
        // printed as it is and not taken for a place marker.
        for (const ParamEntry* entry : listed)
            text += QStringLiteral("%1  %2  %3  %4\n")
                        .arg(LoadText(ParamValues::PageTitleText(entry->page)), -pageWidth)
                        .arg(Latin1(entry->row->listingLabel), -labelWidth)
                        .arg(Latin1(CommandName(entry->row->format)), -nameWidth)
                        .arg(Value(*entry, showSecrets));
    }
    return text;
}

namespace {

// The version of the --json shape: a script checks it before it reads the rest.
constexpr int kJsonFormat = 1;

QJsonArray ParametersJson(const PortRun& run, bool showSecrets)
{
    QJsonArray parameters;
    for (const ParamEntry* entry : Listed(run))
        parameters.append(QJsonObject{
            {QStringLiteral("page"), LoadText(ParamValues::PageTitleText(entry->page))},
            {QStringLiteral("label"), Latin1(entry->row->listingLabel)},
            {QStringLiteral("name"), Latin1(CommandName(entry->row->format))},
            {QStringLiteral("value"), Value(*entry, showSecrets)},
        });
    return parameters;
}

// The fields that sent and planned writes have in common; the caller adds "value" and "result", or
// "new". Without a row, label and page stay empty strings so that the keys are still there.
QJsonObject ParameterJson(const WriteReport& write)
{
    return {
        {QStringLiteral("name"), WrittenName(write)},
        {QStringLiteral("label"), write.row ? Latin1(write.row->listingLabel) : QString()},
        {QStringLiteral("page"), write.row ? LoadText(ParamValues::PageTitleText(write.page)) : QString()},
        {QStringLiteral("old"), write.old},
    };
}

void AddWrites(QJsonObject& record, const PortRun& run, const CliOptions& options)
{
    QJsonArray writes;
    for (const WriteReport& write : run.Writes()) {
        QJsonObject entry = ParameterJson(write);
        entry.insert(QStringLiteral("value"), write.shown);
        entry.insert(QStringLiteral("result"), Verdict(write));
        writes.append(entry);
    }
    // Present in a dry run as well, where it is an empty array.
    record.insert(QStringLiteral("writes"), writes);
    if (options.dryRun) {
        QJsonArray changes;
        for (const WriteReport& change : run.PlannedWrites()) {
            QJsonObject entry = ParameterJson(change);
            entry.insert(QStringLiteral("new"), change.shown);
            changes.append(entry);
        }
        record.insert(QStringLiteral("dryRun"), true);
        record.insert(QStringLiteral("changes"), changes);
    }
    record.insert(QStringLiteral("notSent"), NotSent(run));
    // The type of "unchanged" depends on the command: a restore gives a number of rows, `set` an
    // array of the names as they were given.
    if (options.command == Command::Restore)
        record.insert(QStringLiteral("unchanged"), run.UnchangedCount());
    else
        record.insert(QStringLiteral("unchanged"), QJsonArray::fromStringList(UnchangedAssignments(run, options)));
}

// What a port read or saved is given only on success. Writes and upload frames are given on
// failure too, because part of the work may have reached the modem by then.
QJsonObject PortJson(const PortRun& run, const CliOptions& options)
{
    QJsonObject record{{QStringLiteral("name"), run.Name()}, {QStringLiteral("ok"), run.Succeeded()}};
    if (!run.Succeeded())
        record.insert(QStringLiteral("reason"), run.Detail());
    switch (options.command) {
    case Command::Show:
        if (run.Succeeded())
            record.insert(QStringLiteral("parameters"), ParametersJson(run, options.showSecrets));
        break;
    case Command::Backup:
        if (run.Succeeded())
            record.insert(QStringLiteral("file"), BackupPathFor(options.file, run.Name()));
        break;
    case Command::Restore:
    case Command::Set:
        AddWrites(record, run, options);
        break;
    case Command::Upload:
        record.insert(QStringLiteral("frames"), run.FrameTotal());
        record.insert(QStringLiteral("acknowledged"), run.FramesAcknowledged());
        break;
    case Command::Version:
        if (run.Succeeded())
            record.insert(QStringLiteral("version"), run.Version());
        break;
    // Listed instead of a default, so that a compiler that checks switches can point here when
    // Command gains a value.
    case Command::Ports:
    case Command::Params:
    case Command::Check:
        break;
    }
    return record;
}

}  // namespace

QString JsonReport(const std::vector<PortRun*>& runs, const CliOptions& options)
{
    QJsonArray ports;
    for (const PortRun* run : runs)
        ports.append(PortJson(*run, options));
    return JsonEnvelope(options.command, QStringLiteral("ports"), ports);
}

namespace {

// The command is taken as text, so that JsonUsageProblems can pass a word that has no Command
// value.
QJsonObject Envelope(const QString& command)
{
    return {{QStringLiteral("format"), kJsonFormat}, {QStringLiteral("command"), command}};
}

// QJsonObject keeps its keys sorted, so the order of the inserts above does not show in the
// output: "command" comes before "format".
QString JsonText(const QJsonObject& document)
{
    return QString::fromUtf8(QJsonDocument(document).toJson(QJsonDocument::Indented));
}

}  // namespace

// The port listing uses this as well, with records it builds itself, so a change to the shape
// reaches it too.
QString JsonEnvelope(Command command, const QString& key, const QJsonArray& records)
{
    QJsonObject document = Envelope(QString::fromLatin1(CommandWord(command)));
    document.insert(key, records);
    return JsonText(document);
}

QString JsonUsageProblems(const QString& command, const QStringList& problems)
{
    QJsonObject document = Envelope(command);
    // The empty array lets a script go through "ports" the same way when no port was run.
    document.insert(QStringLiteral("ports"), QJsonArray());
    document.insert(QStringLiteral("problems"), QJsonArray::fromStringList(problems));
    return JsonText(document);
}

QString VersionText(const std::vector<PortRun*>& runs)
{
    QString text;
    for (const PortRun* run : runs)
        if (run->Succeeded())
            text += (runs.size() > 1 ? run->Name() + QStringLiteral(": ") : QString()) + run->Version() + QLatin1Char('\n');
    return text;
}

// Planned and sent writes can share this loop because a dry run sends none and a real run plans
// none.
QString WriteReportText(const std::vector<PortRun*>& runs, const CliOptions& options)
{
    QString text;
    for (const PortRun* run : runs) {
        text += Header(runs, *run);
        for (const WriteReport& change : run->PlannedWrites())
            text += QStringLiteral("%1 = %2  would be written (now %3)\n").arg(WrittenName(change), change.shown, change.old);
        for (const WriteReport& write : run->Writes())
            text += QStringLiteral("%1 = %2  %3\n").arg(WrittenName(write), write.shown, Verdict(write));
        // A port that failed before any write was reported has nothing to count. One that failed
        // midway goes on, to tell how many writes were left unsent.
        if (!run->Succeeded() && run->Writes().empty())
            continue;
        if (const qint64 unsent = NotSent(*run); unsent > 0)
            text += QStringLiteral("%1 not sent\n").arg(unsent);
        if (options.command == Command::Restore) {
            // A file that names 40 rows of which 3 were queued for writing gives 37 here.
            text += QStringLiteral("%1 unchanged\n").arg(run->UnchangedCount());
            continue;
        }
        for (const QString& name : UnchangedAssignments(*run, options))
            text += QStringLiteral("%1  unchanged\n").arg(name);
    }
    return text;
}

QString SummaryTable(const std::vector<PortRun*>& runs)
{
    // Starts at the length of "PORT", so short names do not push the heading out of line; the 6
    // below fits both "RESULT" and "FAILED".
    int nameWidth = 4;
    for (const PortRun* run : runs)
        nameWidth = std::max(nameWidth, int(run->Name().size()));
    QString text = QStringLiteral("%1  %2  %3\n").arg(QStringLiteral("PORT"), -nameWidth).arg(QStringLiteral("RESULT"), -6).arg(QStringLiteral("DETAIL"));
    for (const PortRun* run : runs)
        text += QStringLiteral("%1  %2  %3\n")
                    .arg(run->Name(), -nameWidth)
                    .arg(run->Succeeded() ? QStringLiteral("ok") : QStringLiteral("FAILED"), -6)
                    .arg(run->Detail());
    return text;
}

}  // namespace quillon::cli
