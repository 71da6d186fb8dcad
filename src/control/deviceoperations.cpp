// The device operations behind the configuration buttons: saving the changed parameters, and
// backing the settings up to a file and restoring them from one.
#include "control/jobtypes.h"
#include "control/modemcontrol.h"
#include "settings/pagerows.h"
#include "settingsfile/settingsfile.h"

#include <QFile>

namespace quillon {

void ModemControl::SaveConfig()
{
    AddJob(kSaveStartJob, {}, {});
    std::vector<Job> changes;
    OnHost([&](ModemHost& h) { h.CollectChanges(changes); });
    for (const Job& change : changes)
        AddJob(change.type, change.command, change.label);
    AddJob(kSaveEndJob, {}, {});
}

bool ModemControl::RunDeviceOperationJob(Job& job)
{
    switch (job.type) {
    case kSaveStartJob:
        failedWrites = 0;
        LogInfo(LoadText(215));
        return true;
    case kSaveEndJob:
        EndSave();
        return true;
    case kBackupJob:
        RunBackup(job);
        return true;
    case kRestoreJob:
        RunRestore(job);
        return true;
    default:
        return false;
    }
}

// Only a confirmed write becomes the device's known value; anything else is sent again next time.
void ModemControl::RunParameterWrite(Job& job, std::string_view parameter)
{
    const ReplyState state = ExecuteCommand(job, 3);
    if (state != ReplyState::Ok)
        ++failedWrites;
    else if (commitPending)
        commitPending(parameter, job.command);
    OnHost([&](ModemHost& h) { h.ParameterWritten(job, state); });
}

void ModemControl::EndSave()
{
    if (failedWrites == 0)
        LogInfo(LoadText(214));
    else
        LogLine(LoadText(1470).arg(failedWrites));
    const bool complete = failedWrites == 0;
    failedWrites = 0;
    OnHost([&](ModemHost& h) { h.OperationEnded(kSaveEndJob, complete); });
}

void ModemControl::RunBackup(Job& job)
{
    const bool written = WriteBackup(job);
    OnHost([&](ModemHost& h) { h.OperationEnded(kBackupJob, written); });
}

bool ModemControl::WriteBackup(Job& job)
{
    const QString path = QFile::decodeName(job.command);
    job.command = "AT+SHOW\r\n";
    QByteArray reply;
    const ReplyState state = ExecuteCommand(job, 3, &reply);
    if (state == ReplyState::Cancelled)
        return false;
    const QByteArray text = state == ReplyState::Ok ? BackupText(reply) : QByteArray();
    if (text.isEmpty()) {
        LogLine(LoadText(1472).arg(path));
        return false;
    }
    LogInfo(LoadText(218));
    QString error;
    if (!WriteSettingsFile(path, text, &error)) {
        LogLine(LoadText(1473).arg(path, error));
        return false;
    }
    LogInfo(LoadText(219));
    return true;
}

// The pages take the file's values; the save that follows writes only what differs from the device.
void ModemControl::RunRestore(Job& job)
{
    const bool loaded = LoadRestoreFile(job);
    OnHost([&](ModemHost& h) { h.OperationEnded(kRestoreJob, loaded); }, job.session);
    if (loaded)
        SaveConfig();
}

bool ModemControl::LoadRestoreFile(const Job& job)
{
    const QString path = QFile::decodeName(job.command);
    const SettingsFileText file = ReadSettingsFile(path);
    if (!file.error.isEmpty()) {
        LogLine(LoadText(1474).arg(path, file.error));
        return false;
    }
    LogInfo(LoadText(216));
    if (file.truncated)
        LogLine(LoadText(1476).arg(path));
    const std::string_view text(file.text.constData(), std::size_t(file.text.size()));
    if (!HoldsSettingLine(text, ListingLabels())) {
        LogLine(LoadText(1475).arg(path));
        return false;
    }
    // A restore whose session has ended fills nothing and writes nothing.
    const bool loaded = InSession(job.session, [&] {
        if (host)
            host->LoadConfigText(file.text);
        SetConfigReady(true);
    });
    if (loaded)
        LogInfo(LoadText(217));
    return loaded;
}

}  // namespace quillon
