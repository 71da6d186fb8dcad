#include "pages/cdialogsms.h"

#include "settings/smsrows.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace quillon {

namespace {

constexpr StaticText kTexts[] = {
    {1210, 601}, {1211, 602}, {1212, 603}, {1213, 604}, {1214, 605}, {1215, 606}, {1216, 607},
    {1217, 608}, {1218, 609}, {1219, 610}, {1220, 611}, {1221, 612}, {1223, 616}, {1222, 613},
};

}  // namespace

CDialogSms::CDialogSms(DeviceSettings& settings, QWidget* parent)
    : CDialogConfigEx(settings, parent), params(*this, SmsRows(), settings), form(Body())
{
    for (const ParamRow& row : SmsRows())
        AddControl(row.control, NewRowControl(row.kind));
    qobject_cast<QLineEdit*>(control(1054))->setEchoMode(QLineEdit::Password);
    const auto label = [this](int id) { return AddControl(id, new QLabel); };
    const auto group = [this](int id) { return AddControl(id, new QGroupBox); };

    form.Group(group(1210));
    QLabel* numbersHint = label(1211);
    numbersHint->setWordWrap(true);
    form.Line(numbersHint);
    form.Row(label(1212), {control(1039)});
    form.Row(label(1213), {control(1040)});
    form.Row(label(1214), {control(1041)});
    form.Row(label(1215), {control(1042)});

    form.Group(group(1216));
    form.Row(label(1217), {control(1038)});
    form.Row(label(1218), {control(1043)});

    form.Group(group(1219));
    form.Row(label(1220), {control(1087)});
    form.Row(label(1221), {control(1054)}, label(1222));
    form.Row(label(1223), {control(1088)});
    form.End();
}

void CDialogSms::FillFromBackup(QByteArrayView text)
{
    params.Fill(text);
}

void CDialogSms::FillFromDevice(QByteArrayView text)
{
    params.FillAndRemember(text);
}

void CDialogSms::ChangesToJobs(Job* jobs, int capacity, int* count)
{
    params.Collect(jobs, capacity, count);
}

void CDialogSms::RelabelControls()
{
    SetControlTexts(kTexts);
    form.AlignColumns();
}

}  // namespace quillon
