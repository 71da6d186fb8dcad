#include "pages/cdialogothers.h"

#include "settings/othersrows.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace quillon {

namespace {

// Each static text's control number is its string number + 680.
constexpr StaticText kTexts[] = {
    {1181, 501}, {1182, 502}, {1183, 503}, {1184, 504}, {1185, 505}, {1186, 506}, {1187, 507}, {1188, 508},
    {1189, 509}, {1190, 510}, {1191, 511}, {1192, 512}, {1193, 513}, {1194, 514}, {1195, 515}, {1196, 516},
    {1197, 517}, {1198, 518}, {1199, 519}, {1200, 520}, {1201, 521}, {1202, 522}, {1203, 523}, {1204, 524},
    {1205, 525}, {1206, 526}, {1207, 527}, {1208, 528}, {1209, 529},
};

// The PPP password, the three activation passwords and the device password.
constexpr int kMaskedEdits[] = {1084, 1046, 1047, 1048, 1056};

}  // namespace

CDialogOthers::CDialogOthers(DeviceSettings& settings, QWidget* parent)
    : CDialogConfigEx(settings, parent), params(*this, OthersRows(), settings), form(Body())
{
    for (const ParamRow& row : OthersRows())
        AddControl(row.control, NewRowControl(row.kind));
    for (int id : kMaskedEdits)
        qobject_cast<QLineEdit*>(control(id))->setEchoMode(QLineEdit::Password);
    const auto label = [this](int id) { return AddControl(id, new QLabel); };
    const auto group = [this](int id) { return AddControl(id, new QGroupBox); };

    form.Group(group(1181));
    form.Row(label(1182), {control(1083)});
    form.Row(label(1183), {control(1084)});
    form.Row(label(1184), {control(1085)});
    form.Row(label(1185), {control(1086)});
    form.Row(label(1186), {control(1043)});
    // The narrow authentication list, then the network mode, on one line.
    auto* authentication = qobject_cast<QComboBox*>(control(1052));
    authentication->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    authentication->setMinimumContentsLength(4);
    authentication->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    form.Row(label(1187), {control(1052), control(1049)});

    form.Group(group(1188));
    form.Row(label(1189), {control(1041)});
    form.Row(label(1190), {control(1045)});
    form.Row(label(1191), {control(1046)}, label(1202));
    form.Row(label(1192), {control(1047)}, label(1203));
    form.Row(label(1193), {control(1048)}, label(1204));
    form.Row(label(1194), {control(1042)});

    form.Group(group(1195));
    form.Row(label(1196), {control(1057)});
    form.Row(label(1197), {control(1051)}, label(1205));
    form.Row(label(1198), {control(1050)}, label(1206));
    form.Row(label(1199), {control(1120)}, label(1207));
    form.Row(label(1200), {control(1055)}, label(1208));
    form.Row(label(1201), {control(1056)}, label(1209));
    form.End();
}

void CDialogOthers::FillFromBackup(QByteArrayView text)
{
    params.Fill(text);
}

void CDialogOthers::FillFromDevice(QByteArrayView text)
{
    params.FillAndRemember(text);
}

void CDialogOthers::ChangesToJobs(Job* jobs, int capacity, int* count)
{
    params.Collect(jobs, capacity, count);
}

void CDialogOthers::RelabelControls()
{
    SetControlTexts(kTexts);
    form.AlignColumns();
}

}  // namespace quillon
