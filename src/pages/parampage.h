#pragma once
// A page made of a table of parameter rows and a table of static texts: it fills, remembers and
// collects its rows as the table says and relabels its texts. The derived page lays them out.
#include "pages/cdialogconfigex.h"
#include "pages/fieldnames.h"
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

// The controls of a field's line on a page: its label, the field and a hint after it (0: none).
struct FieldLine {
    int label;
    int field;
    int hint;
};

class ParamPage : public CDialogConfigEx {
    Q_OBJECT
public:
    ParamPage(DeviceSettings& settings, std::span<const ParamRow> rows, std::span<const StaticText> texts,
              QWidget* parent = nullptr);

    // The page's parameter rows, in collection order.
    std::span<const ParamRow> Rows() const { return rows; }

protected:
    void FillFromBackup(QByteArrayView text) override;
    void FillFromDevice(QByteArrayView text) override;
    void ChangesToJobs(Job* jobs, int capacity, int* count) override;
    // Sets the static texts and the lists' words from the string tables, then names every field
    // after its label.
    void RelabelControls() override;
    // After the static texts were set in a new language, for a layout that follows their widths or
    // a text that follows the page's state; the fields are named afterwards.
    virtual void AfterRelabel() {}

    // New controls of the page, registered under their numbers; the layout that takes them parents them.
    QWidget* NewParam(int id);  // the control of the row shown by `id`
    QLabel* NewLabel(int id);
    QGroupBox* NewGroup(int id);

    // A server's line of a grid: its label, the address edit and the narrower port edit, in
    // columns 0 to 2 of `line`. The label names the address, the port is the label's "Port".
    void AddServerLine(QGridLayout* grid, int line, const ServerLine& server);
    // A field's line of a grid: its label, the field at least `fieldWidth` dialog units wide and the
    // hint, in columns 0 to 2 of `line`. The label names the field and is returned for what else
    // the page puts on the line.
    QLabel* AddFieldLine(QGridLayout* grid, int line, const FieldLine& entry, int fieldWidth);
    // Which label names which field, for screen readers and UI automation.
    FieldNames& Names() { return names; }

private:
    std::span<const ParamRow> rows;
    std::span<const StaticText> texts;
    ParamTable params;
    FieldNames names;
};

}  // namespace quillon
