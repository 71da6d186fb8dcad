// The widget-free model of the pages against the window's own pages: filled from the same
// simulated modem's listing, every row shows the same value, and a settings file loaded on both
// gives the same commands in the same order, also for a modem without GPS and for listings laid
// out to trip a careless reader.
#include "app/pagetable.h"
#include "control/job.h"
#include "pages/cdialogconfigex.h"
#include "pages/ipaddresscontrol.h"
#include "resources/loadtext.h"
#include "settings/devicesettings.h"
#include "settings/paramvalues.h"
#include "sim/modem_simulator.h"
#include "support/qtprinters.h"

#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>

using namespace quillon;

namespace {

// The window's parameter pages in tab order over one store, as the main window holds them.
struct WindowPages {
    WindowPages()
    {
        for (const PageEntry& entry : ParameterPages()) {
            pages.emplace_back(entry.create(store));
            titles.push_back(entry.titleText);
        }
    }

    CDialogConfigEx* PageOf(int modelPage) const
    {
        for (std::size_t i = 0; i < pages.size(); ++i)
            if (titles[i] == ParamValues::PageTitleText(modelPage))
                return pages[i].get();
        return nullptr;
    }

    void ShowDeviceConfig(const std::string& listing)
    {
        for (const auto& page : pages)
            page->ShowDeviceConfig(QByteArray::fromStdString(listing));
    }

    void LoadConfigText(const std::string& text)
    {
        for (const auto& page : pages)
            page->LoadConfigText(QByteArray::fromStdString(text));
    }

    // As the window collects: every page in turn into the same records.
    std::vector<Job> CollectChanges()
    {
        std::vector<Job> jobs;
        for (const auto& page : pages) {
            std::array<Job, 32> records;
            int count = 0;
            page->CollectChanges(records.data(), int(records.size()), &count);
            jobs.insert(jobs.end(), records.begin(), records.begin() + count);
        }
        return jobs;
    }

    DeviceSettings store;
    std::vector<std::unique_ptr<CDialogConfigEx>> pages;
    std::vector<int> titles;
};

QString Shown(const QWidget* control)
{
    if (const auto* list = qobject_cast<const QComboBox*>(control))
        return list->currentText();
    if (const auto* ip = qobject_cast<const IpAddressControl*>(control))
        return ip->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    return QStringLiteral("(no such control)");
}

void ExpectSameShown(const WindowPages& window, const ParamValues& model)
{
    for (const ParamEntry& entry : model.Entries()) {
        const CDialogConfigEx* page = window.PageOf(entry.page);
        ASSERT_NE(page, nullptr) << "no tab for page " << entry.page;
        const QString shown = Shown(page->control(entry.row->control));
        EXPECT_EQ(ShownValue(*entry.row, entry.state).toStdString(), shown.toStdString()) << entry.row->listingLabel;
    }
}

// Each write as its job type and its command byte for byte.
std::vector<std::string> Writes(const std::vector<Job>& jobs)
{
    std::vector<std::string> writes;
    for (const Job& job : jobs)
        writes.push_back(std::to_string(job.type) + " " + job.command.toStdString());
    return writes;
}

std::vector<std::string> Writes(const std::vector<ParamChange>& changes)
{
    std::vector<std::string> writes;
    for (const ParamChange& change : changes)
        writes.push_back(std::to_string(change.row->jobType) + " " + change.command.toStdString());
    return writes;
}

// Changes of every kind of row, one on each writing page, as a settings file saved from the
// modem would hold them.
void ChangeModem(sim::ModemSimulator& modem)
{
    const std::pair<const char*, const char*> changes[] = {
        {"DNSSVR", "9.9.9.9"},
        {"DNSSV2", "8.8.004.004"},  // the same address written otherwise: nothing to send
        {"MODE", "UDP"},
        {"RETMAIN", "0"},
        {"USERNAME", "\xd3\xc3\xbb\xa7"},  // GB18030
        {"APN", "cmnet"},
        {"NETMODE", "6"},
        {"AUTHTYPE", "2"},
        {"ACTI", "CONTROLABLE"},
        {"HEXSMS", "1"},
        {"DIOWORKMODE1", "3"},
        {"GPSINT", "60"},
        {"GPSRMC", "0"},
    };
    for (const auto& [name, value] : changes)
        ASSERT_TRUE(modem.setValue(name, value)) << name;
}

struct ModelCase {
    const char* name;
    sim::ModemTraps traps{};
    bool withoutGps = false;
    bool fileFromWholeListing = false;  // the settings file lists every line the device's listing lacked
    Language language = Language::English;
};

void PrintTo(const ModelCase& c, std::ostream* out)
{
    *out << c.name;
}

const ModelCase kCases[] = {
    {"Plain"},
    {"Chinese", {}, false, false, Language::Chinese},
    {"WithoutGps", {}, true, true},
    {"WithoutGpsFileToo", {}, true, false},
    {"LongerLabelsFirst", {.longerLabelsFirst = true}},
    {"WithoutShowMarker", {.withoutShowMarker = true}},
    {"LineAfterVerdict", {.lineAfterVerdict = true}},
    {"ScatteredSupportMask", {.scatteredSupportMask = true}},
    {"AddressLeftOut", {.missingParameter = "DNSSVR1"}, false, true},
    {"SerialModeLeftOut", {.missingParameter = "SERMODE"}, false, true},
    {"NetworkModeLeftOut", {.missingParameter = "NETMODE"}, false, true},
};

class ModelAgainstPages : public testing::TestWithParam<ModelCase> {
protected:
    void TearDown() override { SetThreadLanguage(Language::English); }
};

TEST_P(ModelAgainstPages, SameShownValuesAndSameCommandsInTheSameOrder)
{
    const ModelCase& c = GetParam();
    SetThreadLanguage(c.language);
    sim::ModemSimulator modem;
    modem.setTraps(c.traps);
    modem.omitGpsFromListing(c.withoutGps);
    const std::string listing = modem.listing();

    WindowPages window;
    DeviceSettings modelStore;
    ParamValues model;
    window.ShowDeviceConfig(listing);
    model.FillAndRemember(listing, modelStore);
    {
        SCOPED_TRACE("the device's listing");
        ExpectSameShown(window, model);
    }
    EXPECT_TRUE(window.CollectChanges().empty());
    EXPECT_TRUE(model.Collect(modelStore).empty());

    ChangeModem(modem);
    if (c.fileFromWholeListing)
        modem.clearFaults();
    const std::string file = modem.listing();
    window.LoadConfigText(file);
    model.Fill(file);
    {
        SCOPED_TRACE("the settings file");
        ExpectSameShown(window, model);
    }

    const std::vector<Job> jobs = window.CollectChanges();
    EXPECT_FALSE(jobs.empty());
    EXPECT_EQ(Writes(model.Collect(modelStore)), Writes(jobs));
}

INSTANTIATE_TEST_SUITE_P(Listings, ModelAgainstPages, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ModelCase>& info) { return info.param.name; });

// What the window writes for the settings file above (and so the model, held to it above): each
// change once, page by page in tab order and each page in its own order.
TEST(ModelAgainstPages, TheSettingsFileWritesEachChangeOnceInTabOrder)
{
    SetThreadLanguage(Language::English);
    sim::ModemSimulator modem;
    WindowPages window;
    window.ShowDeviceConfig(modem.listing());
    ChangeModem(modem);
    window.LoadConfigText(modem.listing());
    const std::vector<std::string> expected = {
        "73 AT+DNSSVR=9.9.9.9\r\n",
        "67 AT+MODE=UDP\r\n",
        "60 AT+RETMAIN=0\r\n",
        "44 AT+USERNAME=\xd3\xc3\xbb\xa7\r\n",
        "42 AT+APN=cmnet\r\n",
        "38 AT+NETMODE=6\r\n",
        "39 AT+AUTHTYPE=2\r\n",
        "66 AT+ACTI=CTRL\r\n",
        "14 AT+HEXSMS=1\r\n",
        "21 AT+DIOWORKMODE1=3\r\n",
        "3 AT+GPSINT=60\r\n",
        "7 AT+GPSRMC=0\r\n",
    };
    EXPECT_EQ(Writes(window.CollectChanges()), expected);
}

}  // namespace
