#pragma once
// The Quick-setup page: the settings a technician sets most often, each a mirror of a Server or
// Base page field (those pages write them), and the device's clock, set from the PC's clock or
// from a date and time entered by hand.
#include "pages/parampage.h"

#include <chrono>

class QCheckBox;
class QDateEdit;
class QTimeEdit;

namespace quillon {

class CDialogGuide : public ParamPage {
    Q_OBJECT
public:
    static constexpr int kTemplate = 137;
    // The clock display's timer, owned by the page; its object name is the number.
    static constexpr int TIMER_GUIDE_CLOCK = 205;
    static constexpr std::chrono::milliseconds kClockPeriod{1000};

    explicit CDialogGuide(DeviceSettings& settings, QWidget* parent = nullptr);

    // The Set button: the clock command from the PC's time, or from the pickers while Manual is
    // checked. A manual date or time that cannot be read or does not exist is refused.
    void SetDeviceTime();

signals:
    // A job for the main window to queue: the clock command, job 90.
    void jobReady(int type, const QByteArray& command, const QString& label);
    // The pickers' texts could not be sent; `text` is the message for the user.
    void clockRefused(const QString& text);

protected:
    // The page's fields are written by the pages they mirror; it contributes no records.
    void ChangesToJobs(Job* jobs, int capacity, int* count) override;
    // The time label says whether the pickers hold a time entered by hand.
    void AfterRelabel() override;
    void AfterControlsEnabled(bool enabled) override;

private:
    void ApplyManualTimeRule();
    void ShowPcTime();
    bool Manual() const;

    QCheckBox* manual = nullptr;
    QDateEdit* datePicker = nullptr;
    QTimeEdit* timePicker = nullptr;
};

}  // namespace quillon
