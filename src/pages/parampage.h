#pragma once
// A page made of a table of parameter rows and a table of static texts: it fills, remembers and
// collects its rows as the table says and relabels its texts. The derived page lays them out.
#include "pages/cdialogconfigex.h"
#include "pages/paramtable.h"

#include <span>

class QGridLayout;
class QGroupBox;
class QLabel;

namespace quillon {

// The controls of one server's line on a page.
struct ServerLine {
    int label;
    int address;
    int port;
};

class ParamPage : public CDialogConfigEx {
    Q_OBJECT
public:
    ParamPage(DeviceSettings& settings, std::span<const ParamRow> rows, std::span<const StaticText> texts,
              QWidget* parent = nullptr);

protected:
    void FillFromBackup(QByteArrayView text) override;
    void FillFromDevice(QByteArrayView text) override;
    void ChangesToJobs(Job* jobs, int capacity, int* count) override;
    void RelabelControls() override;
    // After the static texts were set in a new language, for a layout that follows their widths.
    virtual void AfterRelabel() {}

    // New controls of the page, registered under their numbers; the layout that takes them parents them.
    QWidget* NewParam(int id);  // the control of the row shown by `id`
    QLabel* NewLabel(int id);
    QGroupBox* NewGroup(int id);

    // A server's line of a grid: its label, the address edit and the narrower port edit, in
    // columns 0 to 2 of `line`.
    void AddServerLine(QGridLayout* grid, int line, const ServerLine& server);

    std::span<const ParamRow> Rows() const { return rows; }

private:
    std::span<const ParamRow> rows;
    std::span<const StaticText> texts;
    ParamTable params;
};

}  // namespace quillon
