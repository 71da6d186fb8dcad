/*
 * Sends a chosen file through the modem's FileFeeder and keeps the row's widgets in step with it.
 * Clicks go to the feeder; its signals come back as progress and as a change of the running state,
 * which alone locks or frees the other send controls. The button handlers therefore leave the
 * enabled states to OnRunningChanged and SetReady.
 */
#include "terminal/filesendrow.h"

#include "control/modemcontrol.h"
#include "resources/loadtext.h"
#include "terminal/progressshown.h"

#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

namespace quillon {

FileSendRow::FileSendRow(ModemControl& modemControl, Controls rowControls, std::vector<QWidget*> lockedWhileSending,
                         FileChooser chooser, BoxShower boxShower, QObject* parent)
    : QObject(parent),
      modem(modemControl),
      controls(rowControls),
      locked(std::move(lockedWhileSending)),
      chooseFile(std::move(chooser)),
      showBox(std::move(boxShower))
{
    FileFeeder& feeder = modem.FileSend();
    connect(&feeder, &FileFeeder::runningChanged, this, &FileSendRow::OnRunningChanged);
    connect(&feeder, &FileFeeder::progress, this,
            [this](qint64 sent, qint64 total) { ShowProgress(controls.progress, sent, total); });
    connect(controls.sendFile, &QPushButton::clicked, this, &FileSendRow::SendFile);
    connect(controls.cancel, &QPushButton::clicked, this, &FileSendRow::Cancel);
    controls.progress->setValue(0);
    controls.cancel->setEnabled(false);
}

void FileSendRow::SendFile()
{
    const QString path = chooseFile();
    if (path.isEmpty())
        return;
    FileFeeder& feeder = modem.FileSend();
    const auto result = feeder.Start(path, std::chrono::milliseconds(controls.lineDelay->value()));
    if (result == FileFeeder::StartResult::Unreadable) {
        showBox(LoadText(1551).arg(path, feeder.OpenError()));
        return;
    }
    // Any other outcome leaves a timed send running, since no file is going out.
    if (result != FileFeeder::StartResult::Started)
        return;
    // A timed send in between would mix its bytes into the file's.
    if (modem.TimerActive(TIMER_TIMED_SEND)) {
        modem.LogInfo(LoadText(284));
        modem.StopTimer(TIMER_TIMED_SEND);
    }
}

void FileSendRow::Cancel()
{
    modem.FileSend().Stop(FileFeeder::End::Cancelled);
}

void FileSendRow::SetReady(bool on)
{
    // Cancel follows the feeder alone, so a file under way can be cancelled even when the terminal
    // is not ready.
    const bool idle = !modem.FileSend().Running();
    controls.sendFile->setEnabled(on && idle);
    controls.lineDelay->setEnabled(on && idle);
    controls.cancel->setEnabled(!idle);
}

void FileSendRow::OnRunningChanged(bool running)
{
    // The signal tells only about the feeder, so readiness is asked of the modem here. SetReady
    // then reads Running() itself, which must already have its new value by the time the signal
    // comes.
    const bool ready = modem.Mode() == WorkingMode::Communication && modem.Entered();
    for (QWidget* widget : locked)
        widget->setEnabled(ready && !running);
    SetReady(ready);
}

}  // namespace quillon
