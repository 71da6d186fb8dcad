/*
 * Builds a plain page for tests from a single table of parameter rows. The constructor walks the
 * table to create the widgets, while the ParamTable made from the same rows fills them from text
 * and collects changes as jobs. The overrides hand the base class's calls on to that ParamTable,
 * and CollectJobs drives the collecting path from outside. MakeParamPage works apart from this
 * page: it creates one from a page-table entry.
 */
#include "pages/testpage.h"

#include "app/pagetable.h"
#include "control/job.h"
#include "pages/ipaddresscontrol.h"
#include "pages/parampage.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>

namespace quillon::test {

namespace {

constexpr std::string_view kWorkModes[] = {
    "APRO", "MODEM", "TCP", "UDP", "HUDPDTCP", "HUDPDTCPLONG", "TCPLONG", "UDPTTL",
    "TCPSER", "UDPSER", "TELNET", "HPUDP", "HPTCP", "ZPUDP", "ZPTCP"};
constexpr std::string_view kFrameFormats[] = {"8-NON-1", "8-EVN-1", "8-ODD-1", "7-NON-1"};
// Runs parallel to the formats above, so both must keep the same order and length: item 1,
// 8-EVN-1, sends AT+SERMODE=8E1.
constexpr std::string_view kFrameCommands[] = {"8N1", "8E1", "8O1", "7N1"};
constexpr std::string_view kKeepValues[] = {"0", "3", "4"};
// Each item stands for the listed value at the same index. A listing with EXFUN 3 selects TTL, and
// choosing TTL sends AT+EXFUN=3.
constexpr std::string_view kKeepItems[] = {"Disable", "TTL", "ICMP"};
// The row that uses these has no command table; its %d takes the index, so HEX, item 1, sends
// AT+HEXSMS=1.
constexpr std::string_view kSmsValues[] = {"0", "1"};
constexpr std::string_view kSmsItems[] = {"Normal", "HEX"};

// In collection order, which is also the fill order.
const ParamRow kRows[] = {
    {.control = kServerCount, .kind = ParamKind::NumberedChoice, .listingLabel = "Total Servers",
     .format = "AT+SVRCNT=%d\r\n", .jobType = 86, .labelTexts = {302}, .items = NumberedItems(6)},
    {.control = kServerIp, .kind = ParamKind::Text, .listingLabel = "Server's Ip", .format = "AT+IPAD=%s\r\n",
     .jobType = 85, .labelTexts = {306, 304}},
    {.control = kServerPort, .kind = ParamKind::Text, .listingLabel = "Server's Port",
     .format = "AT+PORT=%s\r\n", .jobType = 84, .labelTexts = {306, 305}},
    {.control = kDns, .kind = ParamKind::IpAddress, .listingLabel = "Dns Server's Ip",
     .format = "AT+DNSSVR=%s\r\n", .jobType = 73, .labelTexts = {306}, .labelSuffix = "DNS"},
    {.control = kWorkMode, .kind = ParamKind::Choice, .listingLabel = "Work Mode", .format = "AT+MODE=%s\r\n",
     .jobType = 67, .labelTexts = {402}, .items = kWorkModes, .commands = kWorkModes},
    {.control = kFrameFormat, .kind = ParamKind::Choice, .listingLabel = "Serial port commu mode",
     .format = "AT+SERMODE=%s\r\n", .jobType = 62, .labelTexts = {414, 416}, .items = kFrameFormats,
     .commands = kFrameCommands},
    {.control = kKeepMode, .kind = ParamKind::MappedChoice, .listingLabel = "EXFUN", .format = "AT+EXFUN=%s\r\n",
     .jobType = 48, .labelTexts = {419}, .items = kKeepItems, .listed = kKeepValues, .commands = kKeepValues},
    {.control = kSmsFormat, .kind = ParamKind::MappedChoice, .listingLabel = "sms hex",
     .format = "AT+HEXSMS=%d\r\n", .jobType = 14, .labelTexts = {614, 608}, .items = kSmsItems,
     .listed = kSmsValues},
    {.control = kLcpEcho, .kind = ParamKind::Switch, .listingLabel = "LCP ECHO", .format = "AT+ECHOENABLE=%d\r\n",
     .jobType = 47, .labelTexts = {420}},
};
// Keeps the count in the header in step with the table: a row added here alone stops the build.
static_assert(std::size(kRows) == kRowCount);

constexpr StaticText kTexts[] = {{kGroup, 301}};

}  // namespace

// params gets the page while it has no controls yet. The body creates them under the ids that the
// rows name, so filling and collecting must wait until construction is over.
TestPage::TestPage(DeviceSettings& settings, QWidget* parent)
    : CDialogConfigEx(settings, parent), params(*this, kRows, settings)
{
    auto* group = AddControl(kGroup, new QGroupBox(Body()));
    auto* form = new QFormLayout(group);
    for (const ParamRow& row : kRows) {
        QWidget* widget = nullptr;
        if (row.kind == ParamKind::Text)
            widget = new QLineEdit;
        else if (row.kind == ParamKind::IpAddress)
            widget = new IpAddressControl;
        else
            widget = new QComboBox;
        form->addRow(QString::fromUtf8(row.listingLabel.data(), qsizetype(row.listingLabel.size())),
                     AddControl(row.control, widget));
    }
    auto* layout = new QVBoxLayout(Body());
    layout->addWidget(group);
}

void TestPage::FillFromBackup(QByteArrayView text)
{
    params.Fill(text);
}

void TestPage::FillFromDevice(QByteArrayView text)
{
    params.FillAndRemember(text);
}

void TestPage::ChangesToJobs(Job* jobs, int capacity, int* count)
{
    params.Collect(jobs, capacity, count);
}

void TestPage::RelabelControls()
{
    SetControlTexts(kTexts);
}

// Null when the id names a control of another type, as combo(kServerIp) would, that being a line
// edit.
QComboBox* TestPage::combo(int id) const
{
    return qobject_cast<QComboBox*>(control(id));
}

QLineEdit* TestPage::edit(int id) const
{
    return qobject_cast<QLineEdit*>(control(id));
}

IpAddressControl* TestPage::ip(int id) const
{
    return qobject_cast<IpAddressControl*>(control(id));
}

// The vector is sized first because the page writes into its raw storage. It is then cut to the
// reported count, so a page without changes gives an empty vector.
std::vector<Job> CollectJobs(CDialogConfigEx& page)
{
    std::vector<Job> jobs(32);
    int count = 0;
    page.CollectChanges(jobs.data(), 32, &count);
    jobs.resize(std::size_t(count));
    return jobs;
}

std::unique_ptr<ParamPage> MakeParamPage(const PageEntry& entry, DeviceSettings& store)
{
    std::unique_ptr<CDialogConfigEx> page(entry.create(store));
    // Ownership passes on only if the cast succeeds. Otherwise page still owns the object and
    // deletes it on return, and the caller gets null.
    auto* paramPage = dynamic_cast<ParamPage*>(page.get());
    if (paramPage)
        page.release();
    return std::unique_ptr<ParamPage>(paramPage);
}

}  // namespace quillon::test
