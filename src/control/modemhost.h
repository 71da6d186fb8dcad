#pragma once
// What the modem control needs of whoever shows the conversation: the main window, or a program
// without widgets. Every member is called on the UI thread: the jobs reach it through their link,
// which carries the call there and waits until it has run.
#include "control/job.h"
#include "control/replystate.h"
#include "control/workingmode.h"

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <vector>

namespace quillon {

class ModemHost {
public:
    virtual ~ModemHost() = default;

    // Enables or disables the controls of configuration mode (device buttons, settings-file row,
    // every page's controls and the page's own follow-up) and the manual-entry button, and
    // refreshes the captions that follow `entered`, which is already set.
    virtual void SetConfigReady(bool on) = 0;
    // Enables or disables the terminal controls of communication mode.
    virtual void SetCommunicationReady(bool on) = 0;
    // Refreshes every text of the window, the captions that depend on the state included.
    virtual void ApplyUiTexts() = 0;
    // Shows exactly the controls of `mode`, checks its radio and places the console.
    virtual void ArrangeMode(WorkingMode mode) = 0;
    // The settings listing reached the pages: the GPS page may be chosen or not, then every page,
    // in tab order, fills itself from the whole listing.
    virtual void SetGpsPageSelectable(bool selectable) = 0;
    virtual void ShowDeviceConfig(QByteArrayView listing) = 0;
    // A settings file's text reached the pages: every page, in tab order, fills itself from it.
    virtual void LoadConfigText(QByteArrayView text) = 0;
    // Every page, in tab order, adds one write job per changed parameter, in its own order.
    virtual void CollectChanges(std::vector<Job>& jobs) = 0;
    // The device of the current opening went away: close the port as the Close button does.
    virtual void ClosePortAfterFault() = 0;
    // The port's error box (the caption is not translated).
    virtual void ShowErrorBox(const QString& caption, const QString& text) = 0;
    // A firmware transfer started or ended (`entered` is already set): the Upgrade button's caption,
    // and the firmware path and Browse, which stay locked while it runs.
    virtual void SetUpgradeReady(bool on)
    {
        static_cast<void>(on);
        ApplyUiTexts();
    }
    // A parameter's write ended: Ok (confirmed), Error (refused), Cancelled (cut off with its
    // session), anything else unanswered.
    virtual void ParameterWritten(const Job& job, ReplyState state)
    {
        static_cast<void>(job);
        static_cast<void>(state);
    }
    // A step ended: the power-on handshake (its banner came), the listing (only when it was given up),
    // the save's closing line (ok: every write of it confirmed), a backup (ok: the file was written)
    // or a restore's reading of its file (ok: the save follows).
    virtual void OperationEnded(int jobType, bool ok)
    {
        static_cast<void>(jobType);
        static_cast<void>(ok);
    }
    // The version query ended; with Ok, `reply` holds what the modem answered to it.
    virtual void VersionAnswered(ReplyState state, QByteArrayView reply)
    {
        static_cast<void>(state);
        static_cast<void>(reply);
    }
    // `acknowledged` of the transfer's `frames` frames have reached the loader.
    virtual void ShowUpgradeProgress(qint64 acknowledged, qint64 frames)
    {
        static_cast<void>(acknowledged);
        static_cast<void>(frames);
    }
};

}  // namespace quillon
