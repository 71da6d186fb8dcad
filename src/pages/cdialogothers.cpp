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

// "Network Auth", the authentication's own word on the network mode's line.
constexpr int kAuthenticationText = 531;

}  // namespace

CDialogOthers::CDialogOthers(DeviceSettings& settings, QWidget* parent)
    : FormPage(settings, OthersRows(), kTexts, parent)
{
    PageForm& form = Form();
    form.Group(NewGroup(1181));
    form.Row(NewLabel(1182), {NewParam(1083)});
    form.Row(NewLabel(1183), {NewParam(1084)});
    form.Row(NewLabel(1184), {NewParam(1085)});
    form.Row(NewLabel(1185), {NewParam(1086)});
    form.Row(NewLabel(1186), {NewParam(1043)});
    // The narrow authentication list, then the network mode, on one line.
    auto* authentication = qobject_cast<QComboBox*>(NewParam(1052));
    authentication->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    authentication->setMinimumContentsLength(4);
    authentication->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QLabel* networkModeLabel = NewLabel(1187);
    QWidget* networkMode = NewParam(1049);
    form.Row(networkModeLabel, {authentication, networkMode});
    // The label names the network mode; the authentication list before it has a word of its own.
    Names().Label(networkModeLabel, networkMode);
    Names().Part(networkModeLabel, authentication, kAuthenticationText);

    form.Group(NewGroup(1188));
    form.Row(NewLabel(1189), {NewParam(1041)});
    form.Row(NewLabel(1190), {NewParam(1045)});
    form.Row(NewLabel(1191), {NewParam(1046)}, NewLabel(1202));
    form.Row(NewLabel(1192), {NewParam(1047)}, NewLabel(1203));
    form.Row(NewLabel(1193), {NewParam(1048)}, NewLabel(1204));
    form.Row(NewLabel(1194), {NewParam(1042)});

    form.Group(NewGroup(1195));
    form.Row(NewLabel(1196), {NewParam(1057)});
    form.Row(NewLabel(1197), {NewParam(1051)}, NewLabel(1205));
    form.Row(NewLabel(1198), {NewParam(1050)}, NewLabel(1206));
    form.Row(NewLabel(1199), {NewParam(1120)}, NewLabel(1207));
    form.Row(NewLabel(1200), {NewParam(1055)}, NewLabel(1208));
    form.Row(NewLabel(1201), {NewParam(1056)}, NewLabel(1209));
    form.End();
    for (int id : kMaskedEdits)
        qobject_cast<QLineEdit*>(control(id))->setEchoMode(QLineEdit::Password);
}

}  // namespace quillon
