#include "pages/cdialogmodbus.h"

#include "settings/modbusrows.h"

#include <QGroupBox>
#include <QLabel>

namespace quillon {

namespace {

// Each static text's control number is its string number + 522.
constexpr StaticText kTexts[] = {
    {1223, 701}, {1224, 702}, {1225, 703}, {1226, 704}, {1227, 705},
    {1228, 706}, {1229, 707}, {1230, 708}, {1231, 709}, {1232, 710},
};

}  // namespace

CDialogModbus::CDialogModbus(DeviceSettings& settings, QWidget* parent)
    : CDialogConfigEx(settings, parent), params(*this, ModbusRows(), settings), form(Body())
{
    for (const ParamRow& row : ModbusRows())
        AddControl(row.control, NewRowControl(row.kind));
    const auto label = [this](int id) { return AddControl(id, new QLabel); };

    form.Group(AddControl(1223, new QGroupBox));
    form.Row(label(1224), {control(1088)});
    form.Row(label(1225), {control(1089)}, label(1232));

    form.Group(AddControl(1226, new QGroupBox));
    form.Row(label(1227), {control(1090)});
    form.Row(label(1228), {control(1039)});
    form.Row(label(1229), {control(1040)});
    form.Row(label(1230), {control(1041)});
    form.Row(label(1231), {control(1042)});
    form.End();
}

void CDialogModbus::FillFromBackup(QByteArrayView text)
{
    params.Fill(text);
}

void CDialogModbus::FillFromDevice(QByteArrayView text)
{
    params.FillAndRemember(text);
}

void CDialogModbus::ChangesToJobs(Job* jobs, int capacity, int* count)
{
    params.Collect(jobs, capacity, count);
}

void CDialogModbus::RelabelControls()
{
    SetControlTexts(kTexts);
    form.AlignColumns();
}

}  // namespace quillon
