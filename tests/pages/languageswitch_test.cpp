// A language switch over pages the modem's listing filled: the lists whose words come from the
// string tables ("Disable" / "Enable") take the new language, the words the modem's rows give stay,
// every selection stays, nothing new is collected for the next save and no list reports a choice.
#include "app/pagetable.h"
#include "control/job.h"
#include "pages/parampage.h"
#include "pages/testpage.h"
#include "resources/loadtext.h"
#include "settings/devicesettings.h"
#include "sim/modem_settings.h"
#include "support/qtprinters.h"

#include <QComboBox>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace quillon;

namespace {

// Each call builds a fresh simulated modem, so every page is filled from the same starting listing
// and no page depends on the one tested before it.
QByteArray SimulatorListing()
{
    return QByteArray::fromStdString(sim::ModemSettings().listing({}));
}

QStringList Items(const QComboBox* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

// The texts are loaded at the time of the call, so the result follows the last SetThreadLanguage;
// call it after the switch whose words are expected. The order is the lists' item order: index 0
// is "Disable".
QStringList SwitchWords()
{
    return {LoadText(171), LoadText(172)};
}

// A list as it stood in Chinese after the listing was shown, before any switch. The selection must
// survive for every list, the items only for lists that are not of the Switch kind.
struct Shown {
    QStringList items;
    int selected;
};

TEST(LanguageSwitch, ListsOfEveryPageTakeTheNewWordsAndKeepTheirSelection)
{
    for (const PageEntry& entry : ParameterPages()) {
        SCOPED_TRACE(entry.templateId);
        SetThreadLanguage(Language::Chinese);
        DeviceSettings store;
        const std::unique_ptr<ParamPage> page = test::MakeParamPage(entry, store);
        ASSERT_NE(page, nullptr);
        page->ApplyLanguage();
        page->ShowDeviceConfig(SimulatorListing());

        std::map<int, Shown> before;
        std::vector<std::unique_ptr<QSignalSpy>> choices;
        for (const ParamRow& row : page->Rows()) {
            if (auto* list = qobject_cast<QComboBox*>(page->control(row.control))) {
                before[row.control] = {Items(list), list->currentIndex()};
                if (row.kind == ParamKind::Switch) {
                    EXPECT_EQ(Items(list), SwitchWords()) << row.listingLabel;
                }
                // Spies are attached after ShowDeviceConfig so that the signals of the first fill
                // are not counted. currentIndexChanged also fires on changes made by code, so it
                // catches a list that is emptied and refilled without its signals blocked;
                // activated fires only on a user's choice.
                choices.push_back(std::make_unique<QSignalSpy>(list, &QComboBox::currentIndexChanged));
                choices.push_back(std::make_unique<QSignalSpy>(list, &QComboBox::activated));
            }
        }

        // The page starts in Chinese, so both steps are real changes: to English and back.
        for (const Language language : {Language::English, Language::Chinese}) {
            SetThreadLanguage(language);
            page->ApplyLanguage();
            for (const ParamRow& row : page->Rows()) {
                const auto* list = qobject_cast<QComboBox*>(page->control(row.control));
                if (!list)
                    continue;
                SCOPED_TRACE(row.listingLabel);
                const Shown& was = before[row.control];
                EXPECT_EQ(list->currentIndex(), was.selected);
                EXPECT_EQ(Items(list), row.kind == ParamKind::Switch ? SwitchWords() : was.items);
            }
            EXPECT_TRUE(test::CollectJobs(*page).empty()) << "a switch of language is no change to save";
        }
        for (const auto& spy : choices)
            EXPECT_EQ(spy->count(), 0) << spy->signal().toStdString();
    }
    // The language outlives the test, so it is put back for the tests that run later.
    SetThreadLanguage(Language::English);
}

TEST(LanguageSwitch, AChoiceMadeBeforeTheSwitchIsSavedOnce)
{
    SetThreadLanguage(Language::Chinese);
    DeviceSettings store;
    const std::unique_ptr<ParamPage> page = test::MakeParamPage(ParameterPages()[2], store);  // Base
    page->ApplyLanguage();
    page->ShowDeviceConfig("+SHOW:\r\nLCP ECHO: 1\r\nTCP KeepAlive: 0\r\n");
    auto* echo = qobject_cast<QComboBox*>(page->control(1059));
    ASSERT_NE(echo, nullptr);
    // The listing gave 1, so index 0 is a real change, pending when the language switches.
    echo->setCurrentIndex(0);

    SetThreadLanguage(Language::English);
    page->ApplyLanguage();
    EXPECT_EQ(echo->currentText(), "Disable");
    EXPECT_EQ(qobject_cast<QComboBox*>(page->control(1051))->currentText(), "Disable");
    const std::vector<Job> jobs = test::CollectJobs(*page);
    // One job only: the rebuilt lists must neither lose the echo change nor add one for TCP
    // KeepAlive, which still shows the listed 0.
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].command, "AT+ECHOENABLE=0\r\n");
}

}  // namespace
