#pragma once
// The IO page: the Modbus work mode and slave address, the modes of the two analogue inputs and
// the three digital lines.
#include "pages/cdialogconfigex.h"
#include "pages/pageform.h"
#include "pages/paramtable.h"

namespace quillon {

class CDialogModbus : public CDialogConfigEx {
    Q_OBJECT
public:
    static constexpr int kTemplate = 134;

    explicit CDialogModbus(DeviceSettings& settings, QWidget* parent = nullptr);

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
