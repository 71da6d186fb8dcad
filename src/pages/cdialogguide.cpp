#include "pages/cdialogguide.h"

#include "control/jobtypes.h"
#include "pages/controltext.h"
#include "resources/loadtext.h"
#include "settings/clocktext.h"
#include "settings/devicetext.h"
#include "settings/guiderows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace quillon {

namespace {

// Named because code outside the tables looks these controls up again or repeats their numbers.
constexpr int kManual = 1106;
constexpr int kTimeLabel = 1119;
constexpr int kFrameFormat = 1064;

// In the order the texts are applied; the time label follows the check box afterwards.
constexpr StaticText kTexts[] = {
    {1129, 901}, {1130, 402}, {1247, 902}, {1248, 903}, {1249, 405}, {1250, 406}, {1251, 408},
    {1262, 409}, {1252, 904}, {1253, 304}, {1254, 305}, {1255, 306}, {1256, 307}, {1257, 905},
    {kManual, 906}, {kTimeLabel, 907}, {1109, 908}, {1258, 423}, {1259, 424}, {1260, 426}, {1261, 426},
};

// The basic fields' least width, in dialog units.
constexpr int kBasicFieldWidth = 77;
constexpr FieldLine kBasicLines[] = {
    {1130, 1062, 0},    {1247, 1063, 0},    {1248, kFrameFormat, 0}, {1249, 1065, 1258},
    {1250, 1066, 1259}, {1251, 1073, 1260}, {1262, 1074, 1261},
};

constexpr ServerLine kServerLines[] = {{1255, 1068, 1069}, {1256, 1070, 1071}};

}  // namespace

CDialogGuide::CDialogGuide(DeviceSettings& settings, QWidget* parent)
    : ParamPage(settings, GuideRows(), kTexts, parent)
{
    QGroupBox* basic = NewGroup(1129);
    auto* basicGrid = new QGridLayout(basic);
    int at = 0;
    for (const FieldLine& line : kBasicLines)
        AddFieldLine(basicGrid, at++, line, kBasicFieldWidth);
    basicGrid->setColumnStretch(3, 1);
    // Until the first listing the frame-format list offers the command words.
    auto* frameFormat = qobject_cast<QComboBox*>(control(kFrameFormat));
    for (std::string_view item : GuideTemplateSerialModes)
        frameFormat->addItem(DeviceText(item));

    QGroupBox* servers = NewGroup(1252);
    auto* serverGrid = new QGridLayout(servers);
    serverGrid->addWidget(NewLabel(1253), 0, 1);
    serverGrid->addWidget(NewLabel(1254), 0, 2);
    at = 1;
    for (const ServerLine& server : kServerLines)
        AddServerLine(serverGrid, at++, server);
    serverGrid->setColumnStretch(3, 1);

    QGroupBox* clock = NewGroup(1257);
    auto* clockGrid = new QGridLayout(clock);
    manual = AddControl(kManual, new QCheckBox);
    clockGrid->addWidget(manual, 0, 0, 1, 2);
    QLabel* timeLabel = NewLabel(kTimeLabel);
    clockGrid->addWidget(timeLabel, 1, 0);
    // Fixed formats whatever the locale, so that a day-first date or a 12-hour time is never misread.
    datePicker = AddControl(1107, new QDateEdit);
    datePicker->setDisplayFormat(QString::fromLatin1(kClockDateFormat));
    datePicker->setAlignment(Qt::AlignRight);
    datePicker->setMinimumDate(QDate(1900, 1, 1));
    clockGrid->addWidget(datePicker, 1, 1);
    timePicker = AddControl(1108, new QTimeEdit);
    timePicker->setDisplayFormat(QString::fromLatin1(kClockTimeFormat));
    timePicker->setAlignment(Qt::AlignRight);
    clockGrid->addWidget(timePicker, 1, 2);
    Names().Label(timeLabel, datePicker);
    Names().Part(timeLabel, timePicker);
    auto* set = AddControl(1109, new QPushButton);
    set->setAutoDefault(false);
    clockGrid->addWidget(set, 1, 3);
    clockGrid->setColumnStretch(4, 1);

    auto* layout = new QVBoxLayout(Body());
    layout->addWidget(basic);
    layout->addWidget(servers);
    layout->addWidget(clock);
    layout->addStretch(1);

    connect(manual, &QCheckBox::clicked, this, &CDialogGuide::ApplyManualTimeRule);
    connect(set, &QPushButton::clicked, this, &CDialogGuide::SetDeviceTime);
    auto* clockTimer = new QTimer(this);
    clockTimer->setObjectName(QString::number(TIMER_GUIDE_CLOCK));
    connect(clockTimer, &QTimer::timeout, this, [this] {
        if (!Manual())
            ShowPcTime();
    });
    clockTimer->start(kClockPeriod);
    ShowPcTime();
    ApplyManualTimeRule();
}

bool CDialogGuide::Manual() const
{
    return manual->isChecked();
}

void CDialogGuide::ShowPcTime()
{
    // Date and time come from one reading; two readings around midnight could pair the old day
    // with the new time.
    const QDateTime now = QDateTime::currentDateTime();
    datePicker->setDate(now.date());
    timePicker->setTime(now.time());
}

// Brings the pickers and the time label in line with the check box. Relabelling is part of it
// because the label's text depends on the same state.
void CDialogGuide::ApplyManualTimeRule()
{
    datePicker->setEnabled(Manual());
    timePicker->setEnabled(Manual());
    RelabelControls();
}

void CDialogGuide::ChangesToJobs(Job*, int, int*) {}

void CDialogGuide::AfterRelabel()
{
    // Must follow the static texts, which put 907 back on the label. With the box checked it shows
    // 906, the check box's own text.
    SetControlText(control(kTimeLabel), LoadText(Manual() ? 906 : 907));
}

void CDialogGuide::AfterControlsEnabled(bool)
{
    // Enabling or disabling every control left the pickers out of step with the check box.
    ApplyManualTimeRule();
}

void CDialogGuide::SetDeviceTime()
{
    QDate date;
    QTime time;
    // The typed texts are parsed, not the pickers' values, and a refusal quotes both as they stand
    // so the user sees what was rejected.
    if (Manual()) {
        const std::optional<ClockSetting> setting = ReadClockSetting(datePicker->text(), timePicker->text());
        if (!setting) {
            emit clockRefused(LoadText(909) + QLatin1Char(' ') + datePicker->text() + QLatin1Char(' ')
                              + timePicker->text());
            return;
        }
        date = setting->date;
        time = setting->time;
    } else {
        const QDateTime now = QDateTime::currentDateTime();
        date = now.date();
        time = now.time();
    }
    // Rebuilding the time from its parts drops the milliseconds the PC's clock carries:
    // 14:05:09.730 becomes 14:05:09. A date or time that has no command text is refused, and no
    // job is emitted.
    const std::optional<QByteArray> text = ClockText(date, QTime(time.hour(), time.minute(), time.second()));
    if (!text) {
        emit clockRefused(LoadText(909));
        return;
    }
    emit jobReady(kClockJob, ClockCommand(*text), LoadText(173) + LoadText(907));
}

}  // namespace quillon
