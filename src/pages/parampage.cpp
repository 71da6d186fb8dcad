#include "pages/parampage.h"

#include "pages/paramwidgets.h"

#include <QGroupBox>
#include <QLabel>

namespace quillon {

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
    AfterRelabel();
}

QWidget* ParamPage::NewParam(int id)
{
    const ParamRow* row = RowOfControl(rows, id);
    Q_ASSERT_X(row, "ParamPage", "a control without a row");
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

}  // namespace quillon
