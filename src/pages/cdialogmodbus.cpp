#include "pages/cdialogmodbus.h"

#include "settings/modbusrows.h"

namespace quillon {

namespace {

// Each static text's control number is its string number + 522.
constexpr StaticText kTexts[] = {
    {1223, 701}, {1224, 702}, {1225, 703}, {1226, 704}, {1227, 705},
    {1228, 706}, {1229, 707}, {1230, 708}, {1231, 709}, {1232, 710},
};

}  // namespace

CDialogModbus::CDialogModbus(DeviceSettings& settings, QWidget* parent)
    : FormPage(settings, ModbusRows(), kTexts, parent)
{
    PageForm& form = Form();
    form.Group(NewGroup(1223));
    form.Row(NewLabel(1224), {NewParam(1088)});
    form.Row(NewLabel(1225), {NewParam(1089)}, NewLabel(1232));

    form.Group(NewGroup(1226));
    form.Row(NewLabel(1227), {NewParam(1090)});
    form.Row(NewLabel(1228), {NewParam(1039)});
    form.Row(NewLabel(1229), {NewParam(1040)});
    form.Row(NewLabel(1230), {NewParam(1041)});
    form.Row(NewLabel(1231), {NewParam(1042)});
    form.End();
}

}  // namespace quillon
