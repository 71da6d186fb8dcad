// The Quick-setup page's clock: the manual-time rule, the pickers' fixed formats and the clock job.
#include "control/jobtypes.h"
#include "pages/cdialogguide.h"
#include "resources/loadtext.h"
#include "settings/devicesettings.h"
#include "support/qtprinters.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimeEdit>
#include <QTimer>
#include <gtest/gtest.h>

using namespace quillon;

namespace {

// Drives a CDialogGuide page through its numbered controls and listens to two of its signals, one
// carrying the clock job and one reporting a refusal. A test either enters a time by hand or
// leaves Manual unchecked so that the computer's time is sent, then compares the job's number,
// bytes and label. The pickers' displayed text is checked apart from the command, since the two
// pad their numbers differently.
class GuideClock : public testing::Test {
protected:
    void SetUp() override { SetThreadLanguage(Language::English); }

    QCheckBox* Manual() { return qobject_cast<QCheckBox*>(page.control(1106)); }
    QDateEdit* DatePicker() { return qobject_cast<QDateEdit*>(page.control(1107)); }
    QTimeEdit* TimePicker() { return qobject_cast<QTimeEdit*>(page.control(1108)); }
    QString TimeLabel() { return qobject_cast<QLabel*>(page.control(1119))->text(); }
    // Sets the clock as the user would: Manual checked, then the pickers.
    void EnterByHand(QDate date, QTime time)
    {
        // A click toggles the box, so a second call without this check would switch Manual off
        // again.
        if (!Manual()->isChecked())
            Manual()->click();
        DatePicker()->setDate(date);
        TimePicker()->setTime(time);
    }

    // The order matters: the page is built on the store and the spies on the page, and destruction
    // runs the other way round.
    DeviceSettings store;
    CDialogGuide page{store};
    QSignalSpy jobs{&page, &CDialogGuide::jobReady};
    QSignalSpy refusals{&page, &CDialogGuide::clockRefused};
};

TEST_F(GuideClock, ManualTimeRule)
{
    page.ApplyLanguage();
    EXPECT_FALSE(DatePicker()->isEnabled());
    EXPECT_FALSE(TimePicker()->isEnabled());
    EXPECT_EQ(TimeLabel(), "Time");
    EXPECT_EQ(DatePicker()->date(), QDate::currentDate());
    // The timer is looked up by its object name, so renaming it breaks this test.
    const auto* clock = page.findChild<QTimer*>(QStringLiteral("205"));
    ASSERT_NE(clock, nullptr);
    EXPECT_TRUE(clock->isActive());
    EXPECT_EQ(clock->intervalAsDuration(), CDialogGuide::kClockPeriod);

    Manual()->click();
    EXPECT_TRUE(DatePicker()->isEnabled());
    EXPECT_TRUE(TimePicker()->isEnabled());
    EXPECT_EQ(TimeLabel(), "Manual");

    // After the window disabled or enabled every control, the pickers follow the check box again.
    DatePicker()->setEnabled(false);
    // The check box decides, not the argument: false with Manual checked leaves the date picker
    // enabled, and true with it unchecked leaves it disabled.
    page.OnControlsEnabled(false);
    EXPECT_TRUE(DatePicker()->isEnabled());
    Manual()->click();
    DatePicker()->setEnabled(true);
    page.OnControlsEnabled(true);
    EXPECT_FALSE(DatePicker()->isEnabled());
    EXPECT_EQ(TimeLabel(), "Time");

    SetThreadLanguage(Language::Chinese);
    // ApplyLanguage is not called here; the click alone has to load the label in the language now
    // set.
    Manual()->click();
    EXPECT_EQ(TimeLabel(), "手动配置");
    SetThreadLanguage(Language::English);
}

TEST_F(GuideClock, ManualTimeSentWithTwoDigitFieldsAndItsWeekday)
{
    EnterByHand(QDate(2015, 6, 1), QTime(8, 5, 9));
    EXPECT_EQ(DatePicker()->text(), "2015/6/1");
    EXPECT_EQ(TimePicker()->text(), "8:05:09");
    qobject_cast<QPushButton*>(page.control(1109))->click();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs[0][0].toInt(), kClockJob);
    // The display shows 2015/6/1 and 8:05:09, but the command pads each field to two digits. 1
    // June 2015 was a Monday, hence the final 1.
    EXPECT_EQ(jobs[0][1].toByteArray(), "AT+EXCCLK=\"2015/06/01,08:05:09\",1\r\n");
    EXPECT_EQ(jobs[0][2].toString(), "SetTime");

    EnterByHand(QDate(2015, 6, 7), QTime(20, 0, 0));
    SetThreadLanguage(Language::Chinese);
    // Called directly instead of through the button; Manual is still checked from the first entry,
    // so the pickers' time is sent.
    page.SetDeviceTime();
    SetThreadLanguage(Language::English);
    ASSERT_EQ(jobs.size(), 2);
    // A Sunday: Qt numbers it 7, and 7 % 7 gives the 0 sent here. The language changes the label
    // but not these bytes.
    EXPECT_EQ(jobs[1][1].toByteArray(), "AT+EXCCLK=\"2015/06/07,20:00:00\",0\r\n");
    EXPECT_EQ(jobs[1][2].toString(), "设置系统时间");
    EXPECT_EQ(refusals.size(), 0);
}

TEST_F(GuideClock, PcTimeSentWhileManualIsUnchecked)
{
    page.SetDeviceTime();
    ASSERT_EQ(jobs.size(), 1);
    const QString command = QString::fromLatin1(jobs[0][1].toByteArray());
    const QRegularExpressionMatch match =
        QRegularExpression(R"re(^AT\+EXCCLK="(\d{4})/(\d\d)/(\d\d),(\d\d):(\d\d):(\d\d)",([0-6])\r\n$)re").match(command);
    ASSERT_TRUE(match.hasMatch()) << command.toStdString();
    const QDate sent(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    // Midnight may pass between sending and checking, so one day of difference is allowed.
    EXPECT_LE(std::abs(sent.daysTo(QDate::currentDate())), 1);
    // The weekday is compared with the date that was sent, not with today, so it holds across
    // midnight as well.
    EXPECT_EQ(match.captured(7).toInt(), sent.dayOfWeek() % 7);
}

TEST(GuidePickers, FixedFormatsWhateverTheLocale)
{
    // A default-constructed QLocale copies the current default, which is restored at the end for
    // the tests that follow.
    const QLocale before;
    for (const char* name : {"de_DE", "en_US", "zh_CN"}) {
        // Set before the page is built, because widgets take up the default locale when they are
        // created.
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        DeviceSettings store;
        CDialogGuide page(store);
        auto* date = qobject_cast<QDateEdit*>(page.control(1107));
        auto* time = qobject_cast<QTimeEdit*>(page.control(1108));
        date->setDate(QDate(2015, 12, 3));
        time->setTime(QTime(15, 4, 5));
        EXPECT_EQ(date->text(), "2015/12/3") << name;
        EXPECT_EQ(time->text(), "15:04:05") << name;
    }
    QLocale::setDefault(before);
}

}  // namespace
