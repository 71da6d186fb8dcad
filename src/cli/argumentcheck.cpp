#include "cli/argumentcheck.h"

#include "cli/clioptions.h"
#include "settings/pagerows.h"
#include "settings/paramvalues.h"
#include "settingsfile/settingsfile.h"
#include "upgrade/firmwaretransfer.h"

#include <QDir>
#include <QFileInfo>

namespace quillon::cli {

namespace {

const QString kPortSlot = QStringLiteral("{port}");

QString CheckRestoreFile(const QString& path)
{
    const SettingsFileText file = ReadSettingsFile(path);
    if (!file.error.isEmpty())
        return QStringLiteral("cannot read %1: %2").arg(path, file.error);
    if (!HoldsSettingLine(std::string_view(file.text.constData(), std::size_t(file.text.size())), ListingLabels()))
        return QStringLiteral("%1 holds no setting line: give a file written by backup").arg(path);
    return {};
}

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

QString CheckBackupFile(const QString& path, int ports)
{
    if (ports > 1 && !path.contains(kPortSlot))
        return QStringLiteral("several ports need a file name with %1 in it, such as site-%1.cfg").arg(kPortSlot);
    const QFileInfo folder(QFileInfo(path).absolutePath());
    if (!folder.isDir())
        return QStringLiteral("the folder %1 does not exist").arg(QDir::toNativeSeparators(folder.filePath()));
    return {};
}

QString CheckAssignments(const QList<Assignment>& assignments)
{
    ParamValues values;
    for (const auto& [name, value] : assignments) {
        const std::vector<ParamEntry*> rows = values.Find(name);
        if (rows.empty())
            return QStringLiteral("unknown parameter '%1': 'quillon-cli show' lists the names (such as IPAD)").arg(name);
        QString allowed;
        for (ParamEntry* entry : rows)
            if (!ParseParamValue(*entry->row, entry->state, value, &allowed))
                return QStringLiteral("%1 takes %2").arg(name, allowed);
    }
    return {};
}

}  // namespace

QString CheckArguments(const CliOptions& options)
{
    switch (options.command) {
    case Command::Restore:
        return CheckRestoreFile(options.file);
    case Command::Upload:
        return CheckFirmwareFile(options.file);
    case Command::Backup:
        return CheckBackupFile(options.file, int(options.ports.size()));
    case Command::Set:
        return CheckAssignments(options.assignments);
    case Command::Ports:
    case Command::Show:
        break;
    }
    return {};
}

QString BackupPathFor(const QString& file, const QString& portName)
{
    // A port's name never adds a folder to the path ("pts/3" becomes "pts-3").
    QString name = portName;
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    QString path = file;
    return path.replace(kPortSlot, name);
}

}  // namespace quillon::cli
