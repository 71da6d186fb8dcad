#include "pages/cdialogsms.h"

#include "settings/smsrows.h"

#include <QLabel>
#include <QLineEdit>

namespace quillon {

namespace {

// Up to 1222 a control number is its string number + 609; 1223 shows 616 and breaks that pattern.
constexpr StaticText kTexts[] = {
    {1210, 601}, {1211, 602}, {1212, 603}, {1213, 604}, {1214, 605}, {1215, 606}, {1216, 607},
    {1217, 608}, {1218, 609}, {1219, 610}, {1220, 611}, {1221, 612}, {1223, 616}, {1222, 613},
};

}  // namespace

CDialogSms::CDialogSms(DeviceSettings& settings, QWidget* parent)
    : FormPage(settings, SmsRows(), kTexts, parent)
{
    PageForm& form = Form();
    form.Group(NewGroup(1210));
    QLabel* numbersHint = NewLabel(1211);
    numbersHint->setWordWrap(true);
    form.Line(numbersHint);
    form.Row(NewLabel(1212), {NewParam(1039)});
    form.Row(NewLabel(1213), {NewParam(1040)});
    form.Row(NewLabel(1214), {NewParam(1041)});
    form.Row(NewLabel(1215), {NewParam(1042)});

    form.Group(NewGroup(1216));
    form.Row(NewLabel(1217), {NewParam(1038)});
    form.Row(NewLabel(1218), {NewParam(1043)});

    form.Group(NewGroup(1219));
    form.Row(NewLabel(1220), {NewParam(1087)});
    form.Row(NewLabel(1221), {NewParam(1054)}, NewLabel(1222));
    form.Row(NewLabel(1223), {NewParam(1088)});
    form.End();
    qobject_cast<QLineEdit*>(control(1054))->setEchoMode(QLineEdit::Password);
}

}  // namespace quillon
