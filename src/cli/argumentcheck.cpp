/*
 * Finds what is wrong with a command's arguments and gathers it in one verdict, as problems and
 * milder notes, so that several faults can be told at once. CheckArguments compares the ports for
 * every command, then turns to the file or the assignments the command needs. Two of these checks
 * also write to the options: restore leaves the file's text there, and set adds the assignments
 * read from a file. The backup check builds its paths with BackupPathFor and PortName.
 */
#include "cli/argumentcheck.h"

#include "cli/clioptions.h"
#include "cli/settingsfileverdict.h"
#include "resources/loadtext.h"
#include "serial/networkportaddress.h"
#include "settings/paramvalues.h"
#include "upgrade/firmwaretransfer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryFile>

namespace quillon::cli {

namespace {

const QString kPortSlot = QStringLiteral("{port}");

// Read once here and handed to every port.
void CheckRestoreFile(CliOptions& options, ArgumentVerdict& verdict)
{
    const QString& path = options.file;
    SettingsFileVerdict file = CheckSettingsFile(path);
    // A truncated file and passed-over lines count as notes; they add nothing to the problems.
    if (file.truncated)
        verdict.notes << LoadText(1476).arg(path);
    for (const FileProblem& line : file.passedOver)
        verdict.notes << line.Text();
    for (const FileProblem& problem : file.problems)
        verdict.problems << problem.Text();
    // An unreadable file has no values to correct, so this closing line is left out for it.
    if (file.readable && !file.problems.empty())
        verdict.problems << QStringLiteral("no port was opened: correct the values above in %1, then run restore again")
                                .arg(path);
    options.restoreText = std::move(file.text);
}

// Returns the first obstacle, or an empty string when there is none. The isFile test has to come
// first: a missing path also has size 0 and would be reported as empty.
QString CheckFirmwareFile(const QString& path)
{
    const QFileInfo file(path);
    if (!file.isFile())
        return QStringLiteral("%1 is not a file").arg(path);
    if (file.size() == 0)
        return QStringLiteral("%1 is empty").arg(path);
    if (!HasFirmwareName(path))
        return QStringLiteral("%1 is not a .bin firmware image").arg(path);
    if (!file.isReadable())
        return QStringLiteral("you may not read %1").arg(path);
    return {};
}

// What would stop the backup's file from being written once the modem has been read.
QString CheckBackupDestination(const QString& path)
{
    const QFileInfo file(path);
    if (file.isDir())
        return QStringLiteral("%1 is a folder: give a file name, such as %2")
            .arg(path, QDir::toNativeSeparators(QDir(path).filePath(QStringLiteral("site.cfg"))));
    // For a bare name such as site.cfg this is the current folder.
    const QString folderPath = QDir::toNativeSeparators(file.absolutePath());
    const QFileInfo folder(folderPath);
    if (!folder.isDir())
        return QStringLiteral("the folder %1 does not exist").arg(folderPath);
    // The new file is written beside the old one and then takes its place. Only trying tells
    // whether that works: permission bits say nothing of read-only mounts, and nothing for root.
    if (QTemporaryFile trial(QDir(folderPath).filePath(QStringLiteral(".quillon-XXXXXX"))); !trial.open())
        return QStringLiteral("you may not write in the folder %1: choose another folder").arg(folderPath);
    // Catches what is neither folder nor file, such as a device node, before a backup could take
    // its place.
    if (file.exists() && !file.isFile())
        return QStringLiteral("%1 is not a regular file: give a file name for the backup").arg(path);
    // Putting a new file in the old one's place takes rights on the folder alone, so the trial
    // above says nothing about a write-protected old file.
    if (file.exists() && !file.isWritable())
        return QStringLiteral("you may not replace %1: choose another file name").arg(path);
    return {};
}

void CheckBackupFile(const CliOptions& options, ArgumentVerdict& verdict)
{
    // Without the slot every port would get the same path, and one backup would replace another.
    if (options.ports.size() > 1 && !options.file.contains(kPortSlot)) {
        verdict.problems << QStringLiteral("several ports need a file name with %1 in it, such as site-%1.cfg").arg(kPortSlot);
        return;
    }
    for (const QString& port : options.ports) {
        const QString problem = CheckBackupDestination(BackupPathFor(options.file, PortName(port, options.simulated)));
        // Two ports bound for the same missing folder give the same sentence, which is reported
        // once.
        if (!problem.isEmpty() && !verdict.problems.contains(problem))
            verdict.problems << problem;
    }
}

// NAME=VALUE lines; blank lines and lines starting with '#' are skipped. A faulty line is not
// quoted back: it may hold a password.
void ReadAssignments(CliOptions& options, ArgumentVerdict& verdict)
{
    const QString& path = options.valuesFrom;
    QFile file(path);
    const bool opened = path == QLatin1String("-") ? file.open(stdin, QIODevice::ReadOnly) : file.open(QIODevice::ReadOnly);
    if (!opened) {
        verdict.problems << QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return;
    }
    // Far more than every parameter takes: a device that never ends (/dev/zero) is not read whole.
    constexpr qint64 kMostBytes = 64 * 1024;
    QByteArray text;
    // A pipe may deliver its data in pieces, hence the loop. It asks for one byte beyond the
    // limit, which tells a file of exactly 65536 bytes, still accepted, from a longer one.
    while (text.size() <= kMostBytes) {
        const QByteArray piece = file.read(kMostBytes + 1 - text.size());
        if (piece.isEmpty())
            break;
        text += piece;
    }
    if (text.size() > kMostBytes) {
        verdict.problems << QStringLiteral("%1 holds more than %2 bytes: give a file of NAME=VALUE lines").arg(path).arg(kMostBytes);
        return;
    }
    int number = 0;
    for (const QByteArray& bytes : text.split('\n')) {
        // Counted before blank and '#' lines are skipped, so the number in a message is the line's
        // place in the file.
        ++number;
        const QString line = QString::fromUtf8(bytes).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // -1 means no '=' at all, 0 an empty name. The first '=' divides the line, so A=b=c gives
        // A the value b=c, and an empty value passes on to CheckAssignments.
        if (equals <= 0) {
            verdict.problems << QStringLiteral("%1:%2: not a NAME=VALUE line").arg(path).arg(number);
            continue;
        }
        options.assignments.append({line.left(equals).trimmed(), line.mid(equals + 1).trimmed()});
    }
    // Stays silent when a problem is already listed, such as a faulty line of this same file.
    if (options.assignments.isEmpty() && verdict.problems.isEmpty())
        verdict.problems << QStringLiteral("%1 holds no NAME=VALUE line: give at least one").arg(path);
}

void CheckAssignments(const QList<Assignment>& assignments, ArgumentVerdict& verdict)
{
    // A scratch set: the values are parsed into it just to learn whether they are allowed, and it
    // ends with this function.
    ParamValues values;
    QHash<const ParamRow*, QString> named;  // each row and the name that gave it a value
    for (const auto& [name, value] : assignments) {
        // One name may stand for several rows, and each of them has to accept the value.
        const std::vector<ParamEntry*> rows = values.Find(name);
        if (rows.empty()) {
            verdict.problems << QStringLiteral("unknown parameter '%1': 'quillon-cli show' lists the names (such as IPAD)")
                                    .arg(name);
            continue;
        }
        for (ParamEntry* entry : rows) {
            // Keyed by row and not by name, so two different names for one row clash as well. The
            // breaks here and below leave the name's other rows, so a name is reported once.
            if (const auto earlier = named.constFind(entry->row); earlier != named.constEnd()) {
                verdict.problems << QStringLiteral("%1 is given twice (also as %2): give each parameter once")
                                        .arg(name, earlier.value());
                break;
            }
            named.insert(entry->row, name);
            QString allowed;
            if (!ParseParamValue(*entry->row, entry->state, value, &allowed)) {
                verdict.problems << QStringLiteral("%1 takes %2").arg(name, allowed);
                break;
            }
        }
    }
}

// Two names for one device (a link and its target) would open it twice and fight over the line.
void CheckPortsDistinct(const CliOptions& options, ArgumentVerdict& verdict)
{
    if (options.simulated)
        return;
    QHash<QString, QString> byDevice;
    for (const QString& port : options.ports) {
        if (NetworkPortAddress::IsNetworkPortName(port) && !NetworkPortAddress::Parse(port))
            verdict.problems << LoadText(1480).arg(port);
        const QFileInfo info(port);
        // Links are resolved to their target, so a link to /dev/ttyUSB0 equals /dev/ttyUSB0
        // itself. canonicalFilePath is empty for a path that does not exist; missing devices and
        // network names are therefore compared as typed, else they would all look alike.
        const QString device = info.exists() ? info.canonicalFilePath() : port;
        if (const auto earlier = byDevice.constFind(device); earlier != byDevice.constEnd())
            verdict.problems << QStringLiteral("the port %1 is given twice (also as %2): give it once")
                                    .arg(port, earlier.value());
        else
            byDevice.insert(device, port);
    }
}

}  // namespace

// An empty problems list means no check objected. The options are changed on the way, so callers
// should read restoreText and assignments after this call.
ArgumentVerdict CheckArguments(CliOptions& options)
{
    ArgumentVerdict verdict;
    CheckPortsDistinct(options, verdict);
    switch (options.command) {
    case Command::Restore:
        CheckRestoreFile(options, verdict);
        break;
    case Command::Upload:
        if (const QString problem = CheckFirmwareFile(options.file); !problem.isEmpty())
            verdict.problems << problem;
        break;
    case Command::Backup:
        CheckBackupFile(options, verdict);
        break;
    case Command::Set:
        // Has to run before CheckAssignments, so that values from the file are checked together
        // with those already in the options, duplicates between the two included.
        if (!options.valuesFrom.isEmpty())
            ReadAssignments(options, verdict);
        CheckAssignments(options.assignments, verdict);
        break;
    // These commands have no file or assignments checked here; with no default, a compiler can
    // warn when a new command is left out.
    case Command::Ports:
    case Command::Params:
    case Command::Check:
    case Command::Show:
    case Command::Version:
        break;
    }
    return verdict;
}

QString BackupPathFor(const QString& file, const QString& portName)
{
    // A port's name never adds a folder to the path ("pts/3" becomes "pts-3").
    QString name = portName;
    // Done on the name before it goes in, so slashes in the given file path stay: out/{port}.cfg
    // with pts/3 becomes out/pts-3.cfg.
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    QString path = file;
    return path.replace(kPortSlot, name);
}

QString PortName(const QString& port, bool simulated)
{
    // A network address is named by its HostPort, and /dev/pts/3 loses its first five characters
    // to become pts/3. Simulated ports and other names are returned as given.
    if (const auto address = NetworkPortAddress::Parse(port); address && !simulated)
        return address->HostPort();
    const QString devices = QStringLiteral("/dev/");
    return !simulated && port.startsWith(devices) ? port.mid(devices.size()) : port;
}

}  // namespace quillon::cli
