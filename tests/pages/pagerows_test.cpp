// Every row of the Advanced, SMS, IO and GPS pages in one table: what the core row says (listing
// label, kind, command, job, job label), what a listing line shows, that a fresh listing sends
// nothing, that one change sends exactly its command and that a confirmed write is not sent again.
// Then every static text of the four pages in both languages.
#include "control/job.h"
#include "control/jobtypes.h"
#include "control/secretmask.h"
#include "pages/cdialoggps.h"
#include "pages/cdialogmodbus.h"
#include "pages/cdialogothers.h"
#include "pages/cdialogsms.h"
#include "pages/testpage.h"
#include "resources/loadtext.h"
#include "settings/devicesettings.h"
#include "settings/gpsrows.h"
#include "settings/modbusrows.h"
#include "settings/othersrows.h"
#include "settings/smsrows.h"
#include "settings/writeifchanged.h"
#include "support/qtprinters.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace quillon;

namespace {

using K = ParamKind;

// One expected table row and the traffic it should cause. The NETMODE entry reads: the listing
// says 7, the list shows "Prefer 4G", picking "Force 4G" must send AT+NETMODE=6. The expectations
// are spelled out as literals, so an error in the page's own row table cannot hide behind values
// computed from that same table.
struct Row {
    // Unique only within one page: 1041 is the activation method on Advanced, the third phone on
    // SMS and the DIO2 mode on IO.
    int control;
    ParamKind kind;
    std::string_view listingLabel;
    // The command with a placeholder, %s for text and %d for a number. CommandName turns it into
    // the name under which the store commits the write.
    std::string_view format;
    int job;
    const char* jobLabel;  // English
    // The raw value as the device lists it, which can differ from the shown text: AUTHTYPE lists 2
    // and shows PAP.
    std::string_view listed;
    const char* shown;
    // Has to differ from the shown value, otherwise no job would be collected and the count of one
    // would fail.
    const char* change;  // an edit's new text or the list item to pick
    // The full command, line end included. It is not always the format filled with the picked
    // text: "MIXD-DAEMON" is sent as MIXD.
    const char* command;
};

using PageMaker = std::function<std::unique_ptr<CDialogConfigEx>(DeviceSettings&)>;
// Wraps a page constructor in a function, so the table can name a page type while each test builds
// its own instance over its own store.
template <typename Page> PageMaker Maker()
{
    return [](DeviceSettings& store) { return std::make_unique<Page>(store); };
}

// One page with its real rows and the expected ones. The two lists are paired by index, so the
// expected rows must stand in the page's own row order.
struct PageRows {
    const char* name;
    PageMaker make;
    // A view of the page's row table, not a copy, so the test reads the same rows as the program.
    std::span<const ParamRow> rows;
    std::vector<Row> expected;
    std::string otherLines;  // listing lines a row reads besides its own
};

// GoogleTest finds this by its name and argument type and uses it to print the parameter, so a
// failure shows the page name instead of a dump of the struct's bytes.
void PrintTo(const PageRows& page, std::ostream* out)
{
    *out << page.name;
}

// Some entries cover edge cases on purpose. Clearing the first phone must send AT+PHONE1= with
// nothing after it, the GPGLL switch lists 2 and must still show Enable, and 300 as a Modbus
// address goes out unaltered. STRAIGHT runs against its wording: 0 is shown as Enable and 1 as
// Disable.
const PageRows kPages[] = {
    {"Advanced", Maker<CDialogOthers>(), OthersRows(),
     {
         {1083, K::Text, "PPP Authentication User Id", "AT+USERNAME=%s\r\n", 44, "SetUser", "guest", "guest", "other",
          "AT+USERNAME=other\r\n"},
         {1084, K::Text, "PPP Authentication Password", "AT+PASSWORD=%s\r\n", 43, "SetPassward", "pass", "pass",
          "pass2", "AT+PASSWORD=pass2\r\n"},
         {1085, K::Text, "Access Point Name", "AT+APN=%s\r\n", 42, "SetAPN", "internet", "internet", "cmnet",
          "AT+APN=cmnet\r\n"},
         {1086, K::Text, "Center call number", "AT+CENT=%s\r\n", 41, "SetDial Center", "*99***1#", "*99***1#", "*99#",
          "AT+CENT=*99#\r\n"},
         {1043, K::Text, "Sms Center", "AT+SMSC=%s\r\n", 40, "SetSMS Center", "+8613800000000", "+8613800000000",
          "+8613900000000", "AT+SMSC=+8613900000000\r\n"},
         {1049, K::NetworkMode, "ModelNet mode", "AT+NETMODE=%d\r\n", 38, "SetNetwork Mode", "7", "Prefer 4G",
          "Force 4G", "AT+NETMODE=6\r\n"},
         {1052, K::IndexChoice, "PPP Auth mode", "AT+AUTHTYPE=%d\r\n", 39, "SetNetwork Auth", "2", "PAP", "CHAP",
          "AT+AUTHTYPE=1\r\n"},
         {1041, K::Choice, "Activate Method", "AT+ACTI=%s\r\n", 66, "SetActivation Mode", "CONTROLABLE", "CONTROLABLE",
          "MIXD-DAEMON", "AT+ACTI=MIXD\r\n"},
         {1045, K::Text, "Control Phone No.", "AT+CTRLNO=%s\r\n", 36, "SetActivation Phone", "13900000001",
          "13900000001", "13900000009", "AT+CTRLNO=13900000009\r\n"},
         {1046, K::Text, "Sms Daemon Password", "AT+SMSDPSWD=%s\r\n", 35, "SetActivation SMS", "1234", "1234", "4321",
          "AT+SMSDPSWD=4321\r\n"},
         {1047, K::Text, "Data Daemon PPP On Password", "AT+DONPSWD=%s\r\n", 34, "SetSerial Activation On", "DTUON",
          "DTUON", "ON2", "AT+DONPSWD=ON2\r\n"},
         {1048, K::Text, "Data Daemon PPP Off Password", "AT+DOFFPSWD=%s\r\n", 33, "SetSerial Activation Off",
          "DTUOFF", "DTUOFF", "OFF2", "AT+DOFFPSWD=OFF2\r\n"},
         {1042, K::Switch, "Grps disconnet To Trigger Mode", "AT+ISTRIGMODE=%d\r\n", 65, "SetDisconnected Reactivation",
          "0", "Disable", "Enable", "AT+ISTRIGMODE=1\r\n"},
         {1057, K::IndexChoice, "Deliver Recved Tcp Data Directly", "AT+STRAIGHT=%d\r\n", 51, "SetData Escape", "0",
          "Enable", "Disable", "AT+STRAIGHT=1\r\n"},
         {1051, K::Text, "Max Tcp Frame Len", "AT+TCPMTU=%s\r\n", 32, "SetLength of TCP", "1024", "1024", "1450",
          "AT+TCPMTU=1450\r\n"},
         {1050, K::Text, "COM Fixed Time", "AT+COMFIXTIME=%s\r\n", 88, "SetSerial Timingdata Interval", "60", "60",
          "120", "AT+COMFIXTIME=120\r\n"},
         {1120, K::Text, "COM Fixed Info", "AT+COMFIXINFO=%s\r\n", 89, "SetSerial Timingdata", "-7E01", "-7E01",
          "HELLO", "AT+COMFIXINFO=HELLO\r\n"},
         {1055, K::Text, "ZS ID", "AT+ZSID=%s\r\n", 27, "SetDevice ID", "00000001", "00000001", "00000002",
          "AT+ZSID=00000002\r\n"},
         {1056, K::Text, "ZS password", "AT+ZSPASSWORD=%s\r\n", 26, "SetDevice Passward", "123456", "123456", "654321",
          "AT+ZSPASSWORD=654321\r\n"},
     },
     "ModelNet support: C7\r\n"},
    {"SMS", Maker<CDialogSms>(), SmsRows(),
     {
         {1039, K::Text, "sms Phone1 No.", "AT+PHONE1=%s\r\n", 18, "SetSMS BackupPhone1", "13900000002,13900000003",
          "13900000002,13900000003", "", "AT+PHONE1=\r\n"},
         {1040, K::Text, "sms Phone2 No.", "AT+PHONE2=%s\r\n", 17, "SetSMS BackupPhone2", "", "", "1,2,3,4,5,6",
          "AT+PHONE2=1,2,3,4,5,6\r\n"},
         {1041, K::Text, "sms Phone3 No.", "AT+PHONE3=%s\r\n", 16, "SetSMS BackupPhone3", "", "", "1381",
          "AT+PHONE3=1381\r\n"},
         {1042, K::Text, "sms Phone4 No.", "AT+PHONE4=%s\r\n", 15, "SetSMS BackupPhone4", "", "", "1382",
          "AT+PHONE4=1382\r\n"},
         {1038, K::MappedChoice, "sms hex", "AT+HEXSMS=%d\r\n", 14, "SetSMS BackupSMS Format", "1", "HEX", "Normal",
          "AT+HEXSMS=0\r\n"},
         {1043, K::Switch, "sms backup function", "AT+OPENSMSBCKP=%d\r\n", 13, "SetSMSSMS Backup", "1", "Enable",
          "Disable", "AT+OPENSMSBCKP=0\r\n"},
         {1087, K::Switch, "DTU SMS configure fun", "AT+SMSCF=%d\r\n", 29, "SetSMS Configuration", "1", "Enable",
          "Disable", "AT+SMSCF=0\r\n"},
         {1054, K::Text, "DTU SMS configure password", "AT+SMSCPW=%s\r\n", 28, "SetSMS Passward", "123456", "123456",
          "000000", "AT+SMSCPW=000000\r\n"},
         {1088, K::Switch, "SMS Content display fun", "AT+SMSDIS=%d\r\n", 30, "SetSMS Content Display", "0", "Disable",
          "Enable", "AT+SMSDIS=1\r\n"},
     },
     {}},
    {"IO", Maker<CDialogModbus>(), ModbusRows(),
     {
         {1088, K::MappedChoice, "Mobus workmode", "AT+MBMODE=%d\r\n", 25, "SetModbusWork Mode", "2", "Serial RTU",
          "Net RTU", "AT+MBMODE=1\r\n"},
         {1089, K::Text, "Mobus address", "AT+MBADDRESS=%s\r\n", 24, "SetModbusSlave Address", "1", "1", "300",
          "AT+MBADDRESS=300\r\n"},
         {1090, K::MappedChoice, "ADC1 workmode", "AT+ADCMODE1=%d\r\n", 23, "SetAnalog 1Work Mode", "0", "Disable",
          "One-Time", "AT+ADCMODE1=1\r\n"},
         {1039, K::MappedChoice, "ADC2 workmode", "AT+ADCMODE2=%d\r\n", 22, "SetAnalog 2Work Mode", "1", "One-Time",
          "Disable", "AT+ADCMODE2=0\r\n"},
         {1040, K::MappedChoice, "DIO1 workmode", "AT+DIOWORKMODE1=%d\r\n", 21, "SetDigital 1Work Mode", "3", "Online",
          "Input", "AT+DIOWORKMODE1=1\r\n"},
         {1041, K::MappedChoice, "DIO2 workmode", "AT+DIOWORKMODE2=%d\r\n", 20, "SetDigital 2Work Mode", "2", "Output",
          "Disable", "AT+DIOWORKMODE2=0\r\n"},
         {1042, K::MappedChoice, "DIO3 workmode", "AT+DIOWORKMODE3=%d\r\n", 19, "SetDigital 3Work Mode", "0", "Disable",
          "Output", "AT+DIOWORKMODE3=2\r\n"},
     },
     {}},
    {"GPS", Maker<CDialogGps>(), GpsRows(),
     {
         {1115, K::MappedChoice, "GPS transmit channel", "AT+GPSTRAN=%d\r\n", 1, "SetGPSOutput", "3", "Net/Serial", "Net",
          "AT+GPSTRAN=1\r\n"},
         {1116, K::MappedChoice, "GPS work mode", "AT+GPSTMOD=%d\r\n", 2, "SetGPSProtocol", "1", "UDP", "TCP",
          "AT+GPSTMOD=0\r\n"},
         {1117, K::Text, "GPS transmit interval", "AT+GPSINT=%s\r\n", 3, "SetGPSInterval", "30", "30", "60",
          "AT+GPSINT=60\r\n"},
         {1118, K::Text, "GPS Server's Ip", "AT+GPSAD=%s\r\n", 4, "SetGPSServer IP", "203.0.113.30", "203.0.113.30",
          "198.51.100.1", "AT+GPSAD=198.51.100.1\r\n"},
         {1067, K::Text, "GPS Server's Port", "AT+GPSPORT=%s\r\n", 5, "SetGPSServer Port", "6001", "6001", "6002",
          "AT+GPSPORT=6002\r\n"},
         {1068, K::Text, "GPS euipment ID", "AT+GPSID=%s\r\n", 6, "SetGPSDevice ID", "00000001", "00000001", "00000007",
          "AT+GPSID=00000007\r\n"},
         {1114, K::Switch, "GPS GPRMC", "AT+GPSRMC=%d\r\n", 7, "SetGPSGPRMC", "1", "Enable", "Disable",
          "AT+GPSRMC=0\r\n"},
         {1069, K::Switch, "GPS GPVTG", "AT+GPSVTG=%d\r\n", 8, "SetGPSGPVTG", "0", "Disable", "Enable", "AT+GPSVTG=1\r\n"},
         {1070, K::Switch, "GPS GPGGA", "AT+GPSGGA=%d\r\n", 9, "SetGPSGPGGA", "1", "Enable", "Disable", "AT+GPSGGA=0\r\n"},
         {1071, K::Switch, "GPS GPGSA", "AT+GPSGSA=%d\r\n", 10, "SetGPSGPGSA", "0", "Disable", "Enable",
          "AT+GPSGSA=1\r\n"},
         {1072, K::Switch, "GPS GPGSV", "AT+GPSGSV=%d\r\n", 11, "SetGPSGPGSV", "0", "Disable", "Enable",
          "AT+GPSGSV=1\r\n"},
         {1073, K::Switch, "GPS GPGLL", "AT+GPSGLL=%d\r\n", 12, "SetGPSGPGLL", "2", "Enable", "Disable",
          "AT+GPSGLL=0\r\n"},
     },
     {}},
};

// Reads what a user would see, so edits and drop-down lists can be compared with the same expected
// text.
QString Shown(const QWidget* control)
{
    // qobject_cast gives null both for another widget type and for a null pointer, so a missing
    // control falls through to the text at the end.
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    if (const auto* list = qobject_cast<const QComboBox*>(control))
        return list->currentText();
    // Matches no expected text in the table, so a wrong widget type fails with a readable message.
    return "(no such control)";
}

// Acts as the user would, by typing a text or picking an item. The assertions below leave only
// this helper, not the test that called it; the caller notices a failed change when it counts the
// jobs.
void Change(QWidget* control, const char* to)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->setText(QString::fromUtf8(to));
    auto* list = qobject_cast<QComboBox*>(control);
    ASSERT_NE(list, nullptr);
    // An exact match is needed because items can contain one another, and findText returns -1 when
    // there is none.
    const int item = list->findText(QString::fromUtf8(to), Qt::MatchExactly);
    // Stops before setCurrentIndex(-1), which would clear the selection and so make a change of a
    // different kind.
    ASSERT_GE(item, 0) << to;
    list->setCurrentIndex(item);
}

// Builds a whole device answer from the expected rows: the +SHOW: header, the extra lines, one
// line for each row and the closing OK. The APN row becomes "Access Point Name  : internet"; a row
// with an empty value still gets its line, with nothing after the colon and space.
std::string Listing(const PageRows& page)
{
    // The extra lines come first, so the support line of the Advanced page is in the listing ahead
    // of the network mode row.
    std::string listing = "+SHOW:\r\n" + page.otherLines;
    for (const Row& row : page.expected)
        listing += std::string(row.listingLabel) + "  : " + std::string(row.listed) + "\r\n";
    return listing + "OK\r\n";
}

class PageRowTable : public testing::TestWithParam<PageRows> {
protected:
    // Item texts and job labels depend on the language set for the thread. It is set before the
    // page is built, since the table holds the English words.
    void SetUp() override { SetThreadLanguage(Language::English); }
};

// Fills the page once, then takes the rows in turn: compare the definition, compare the control,
// change it, collect, confirm. The rows share one page and one store, so each must end confirmed
// before the next begins.
TEST_P(PageRowTable, EveryRowFillsSendsItsChangeOnceAndStopsWhenConfirmed)
{
    const PageRows& page = GetParam();
    // Declared before the page, so it is destroyed after the page that was built on it.
    DeviceSettings store;
    const std::unique_ptr<CDialogConfigEx> dialog = page.make(store);
    // Guards the paired indexing below and makes a row added to a page without an expectation fail
    // here.
    ASSERT_EQ(page.rows.size(), page.expected.size());

    dialog->ShowDeviceConfig(QByteArray::fromStdString(Listing(page)));
    // Covers the whole page at once: if a row read its value back differently from how it was
    // listed, its job would turn up here.
    EXPECT_TRUE(test::CollectJobs(*dialog).empty()) << "a fresh listing sends nothing";

    for (std::size_t i = 0; i < page.rows.size(); ++i) {
        const ParamRow& row = page.rows[i];
        const Row& want = page.expected[i];
        // Adds the row's label to each failure inside the loop. A failed ASSERT ends the test for
        // the page, so the rows after it are not checked.
        SCOPED_TRACE(want.listingLabel);
        EXPECT_EQ(row.control, want.control);
        EXPECT_EQ(row.kind, want.kind);
        EXPECT_EQ(row.listingLabel, want.listingLabel);
        EXPECT_EQ(row.format, want.format);
        EXPECT_EQ(row.jobType, want.job);
        EXPECT_EQ(JobLabel(row), want.jobLabel);
        // The write is confirmed under a name, and that name can be reached from the job number or
        // from the command. If the two disagreed, a confirmation would land on another parameter
        // and the change would be sent again.
        EXPECT_EQ(ParameterNameForJob(want.job), CommandName(want.format)) << "the job commits its own slot";

        QWidget* control = dialog->control(want.control);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(IsDropDown(want.kind), qobject_cast<QComboBox*>(control) != nullptr);
        if (const auto* edit = qobject_cast<const QLineEdit*>(control)) {
            // Compares two yes-or-no answers, so it fails both for a secret shown in clear on the
            // page and for an ordinary field that is hidden. MaskSecrets leaves a command without
            // a secret unchanged, which is what the second half tests.
            EXPECT_EQ(edit->echoMode() == QLineEdit::Password, MaskSecrets(want.command) != want.command)
                << "masked on the page exactly when masked on the console";
        }
        EXPECT_EQ(Shown(control), QString::fromUtf8(want.shown));

        Change(control, want.change);
        const std::vector<Job> jobs = test::CollectJobs(*dialog);
        // Exactly one job also proves that the earlier rows stay quiet, and it guards the access
        // to the first element below.
        ASSERT_EQ(jobs.size(), 1u);
        EXPECT_EQ(jobs[0].command, want.command);
        EXPECT_EQ(jobs[0].type, want.job);
        EXPECT_EQ(jobs[0].label, want.jobLabel);

        // Stands in for the device's OK. Without it this change would be collected again in the
        // next round, which would then find two jobs instead of one.
        store.CommitPending(CommandName(want.format), jobs[0].command);
        EXPECT_TRUE(test::CollectJobs(*dialog).empty()) << "a confirmed write is not sent again";
    }
}

// The page name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Pages, PageRowTable, testing::ValuesIn(kPages),
                         [](const testing::TestParamInfo<PageRows>& info) { return info.param.name; });

// The static texts: control number = string number + the page's offset.
struct StaticTexts {
    const char* name;
    PageMaker make;
    // Number of the first string in the run; the last one is included too.
    int firstText;
    int lastText;
    // Added to a string number to get the control number: Advanced string 501 belongs to control
    // 1181, since 501 + 680 = 1181.
    int offset;
};

// Reads the caption of a label or a group box, the two widget types that carry the texts checked
// here.
QString StaticShown(const QWidget* control)
{
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(control))
        return group->title();
    // Deliberately not empty: some strings are blank, and an empty result would let a missing
    // control pass for one of them.
    return "(no static text)";
}

// Builds each page anew in each language and compares its captions with the string table, then
// pins two table entries to literals.
TEST(PageStaticTexts, EveryTextInBothLanguages)
{
    // SMS takes two entries because its strings skip 614 and 615 while its controls run on: 613 +
    // 609 = 1222 and 616 + 607 = 1223.
    const StaticTexts pages[] = {
        {"Advanced", Maker<CDialogOthers>(), 501, 529, 680},
        {"SMS", Maker<CDialogSms>(), 601, 613, 609},
        {"SMS display", Maker<CDialogSms>(), 616, 616, 607},
        {"IO", Maker<CDialogModbus>(), 701, 710, 522},
        {"GPS", Maker<CDialogGps>(), 801, 814, 432},
    };
    DeviceSettings store;
    for (const Language language : {Language::English, Language::Chinese}) {
        // Set before the page is built and its texts applied, because LoadText answers in the
        // thread's current language.
        SetThreadLanguage(language);
        for (const StaticTexts& page : pages) {
            const std::unique_ptr<CDialogConfigEx> dialog = page.make(store);
            dialog->ApplyLanguage();
            for (int text = page.firstText; text <= page.lastText; ++text)
                EXPECT_EQ(StaticShown(dialog->control(text + page.offset)), LoadText(text))
                    << page.name << " " << text + page.offset;
        }
    }
    // The language outlives this test, so it is put back for those that follow; the two checks
    // below also need English.
    SetThreadLanguage(Language::English);
    // The loop compares pages with LoadText itself and would not notice a wrong table. These
    // literals do, and the spelling is the one the table holds.
    EXPECT_EQ(LoadText(503), "Passward");
    EXPECT_EQ(LoadText(602), "") << "the SMS numbers hint is blank in English";
}

}  // namespace
