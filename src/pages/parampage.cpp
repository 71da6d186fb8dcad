/*
 * Connects the base dialog's fill, collect and relabel calls to a ParamTable, and builds the
 * controls that the derived page places. The table finds a control by its number on the page, so
 * NewParam has to run before the first fill. The line helpers also record which label names which
 * field, for the relabelling to use.
 */
#include "pages/parampage.h"

#include "pages/paramwidgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace quillon {

namespace {
// "Port", the title of the port column.
constexpr int kPortText = 305;
}  // namespace

// `params` gets this page while it is still under construction; it only keeps the reference and
// looks controls up later.
ParamPage::ParamPage(DeviceSettings& settings, std::span<const ParamRow> table, std::span<const StaticText> staticTexts,
                     QWidget* parent)
    : CDialogConfigEx(settings, parent), rows(table), texts(staticTexts), params(*this, table, settings)
{
}

void ParamPage::FillFromBackup(QByteArrayView text)
{
    params.Fill(text);
}

void ParamPage::FillFromDevice(QByteArrayView text)
{
    params.FillAndRemember(text);
}

void ParamPage::ChangesToJobs(Job* jobs, int capacity, int* count)
{
    params.Collect(jobs, capacity, count);
}

void ParamPage::RelabelControls()
{
    SetControlTexts(texts);
    params.Relabel();
    AfterRelabel();
    // Last, because the names are built from label texts that the steps above may just have
    // changed.
    names.Apply();
}

QWidget* ParamPage::NewParam(int id)
{
    const ParamRow* row = RowOfControl(rows, id);
    Q_ASSERT_X(row, "ParamPage", "a control without a row");
    // With asserts compiled out, a number without a row still gets a plain edit, but no row fills
    // or collects it.
    return AddControl(id, NewParamControl(row ? row->kind : ParamKind::Text));
}

QLabel* ParamPage::NewLabel(int id)
{
    return AddControl(id, new QLabel);
}

QGroupBox* ParamPage::NewGroup(int id)
{
    return AddControl(id, new QGroupBox);
}

void ParamPage::AddServerLine(QGridLayout* grid, int line, const ServerLine& server)
{
    QLabel* label = NewLabel(server.label);
    grid->addWidget(label, line, 0);
    QWidget* address = NewParam(server.address);
    address->setMinimumWidth(DialogUnitsX(this, 79));
    grid->addWidget(address, line, 1);
    QWidget* port = NewParam(server.port);
    // Fixed, while the address may grow: at an average character width of 8 pixels, 40 units are
    // 80 pixels and the address's 79 are 158.
    port->setFixedWidth(DialogUnitsX(this, 40));
    grid->addWidget(port, line, 2);
    names.Label(label, address);
    names.Part(label, port, kPortText);
}

QLabel* ParamPage::AddFieldLine(QGridLayout* grid, int line, const FieldLine& entry, int fieldWidth)
{
    QLabel* label = NewLabel(entry.label);
    grid->addWidget(label, line, 0);
    QWidget* field = NewParam(entry.field);
    field->setMinimumWidth(DialogUnitsX(this, fieldWidth));
    grid->addWidget(field, line, 1);
    names.Label(label, field);
    if (entry.hint != 0)
        grid->addWidget(NewLabel(entry.hint), line, 2);
    return label;
}

}  // namespace quillon
