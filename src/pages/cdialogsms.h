#pragma once
// The SMS page: four groups of backup phone numbers, the SMS backup's format and switch,
// configuration by SMS with its password, and the display of SMS contents.
#include "pages/cdialogconfigex.h"
#include "pages/pageform.h"
#include "pages/paramtable.h"

namespace quillon {

class CDialogSms : public CDialogConfigEx {
    Q_OBJECT
public:
    static constexpr int kTemplate = 136;

    explicit CDialogSms(DeviceSettings& settings, QWidget* parent = nullptr);

protected:
    void FillFromBackup(QByteArrayView text) override;
    void FillFromDevice(QByteArrayView text) override;
    void ChangesToJobs(Job* jobs, int capacity, int* count) override;
    void RelabelControls() override;

private:
    ParamTable params;
    PageForm form;
};

}  // namespace quillon
