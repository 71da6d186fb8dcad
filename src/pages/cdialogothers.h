#pragma once
// The Advanced page: dial-up settings (PPP user and password, APN, dial and SMS centres, network
// mode and authentication), online/offline activation, and other settings (data escape, TCP frame
// length, timed serial data, device ID and password).
#include "pages/cdialogconfigex.h"
#include "pages/pageform.h"
#include "pages/paramtable.h"

namespace quillon {

class CDialogOthers : public CDialogConfigEx {
    Q_OBJECT
public:
    static constexpr int kTemplate = 133;

    explicit CDialogOthers(DeviceSettings& settings, QWidget* parent = nullptr);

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
