// What a screen reader and UI automation get for every field of every page, in both languages and
// after a switch between them: the label at the left of a field's line names it (the label's buddy
// is the field, and the field's accessible name is the label's text); a further field on the line
// (a server's port, the second keep server) and each number of an IP address field are announced
// with that label's text as well.
#include "app/pagetable.h"
#include "pages/ipaddresscontrol.h"
#include "pages/parampage.h"
#include "pages/testpage.h"
#include "resources/loadtext.h"
#include "settings/devicesettings.h"
#include "sim/modem_settings.h"
#include "support/qtprinters.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace quillon;

namespace {

const PageEntry& PageOfTemplate(int templateId)
{
    for (const PageEntry& entry : ParameterPages())
        if (entry.templateId == templateId)
            return entry;
    throw std::invalid_argument("no such page");
}

// What a screen reader reads as the widget's name.
QString AccessibleName(QWidget* widget)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QStringLiteral("(no accessible interface)");
}

// The widgets a user reaches in a field: the four numbers of an IP address field, else the field.
QList<QWidget*> Parts(QWidget* field)
{
    QList<QWidget*> parts;
    if (qobject_cast<IpAddressControl*>(field)) {
        for (QLineEdit* number : field->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
            parts << number;
        return parts;
    }
    return {field};
}

QRect OnPage(const QWidget* widget, const QWidget* page)
{
    return {widget->mapTo(page, QPoint(0, 0)), widget->size()};
}

QLabel* BuddyLabel(const QWidget* field, const QList<QLabel*>& labels)
{
    for (QLabel* label : labels)
        if (label->buddy() == field)
            return label;
    return nullptr;
}

// The label naming a field left of `field` on its line, as the user sees the page.
const QLabel* LineLabel(const QWidget* field, const QWidget* page, const QList<QLabel*>& labels)
{
    const QRect at = OnPage(field, page);
    for (const QLabel* label : labels) {
        const QRect labelAt = OnPage(label, page);
        if (label->buddy() && label->isVisibleTo(page) && labelAt.right() < at.left()
            && labelAt.center().y() >= at.top() && labelAt.center().y() <= at.bottom())
            return label;
    }
    return nullptr;
}

// Whether the label is among those a screen reader reads for the widget (its "labelled by"
// relation): on Linux this is how a drop-down list is announced, its name being its selected item.
bool LabelledBy(QWidget* widget, QLabel* label)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    QAccessibleInterface* labelFace = QAccessible::queryAccessibleInterface(label);
    if (!face)
        return false;
    for (const auto& [other, relation] : face->relations(QAccessible::Label))
        if (other == labelFace)
            return true;
    return false;
}

void ExpectEveryFieldNamedByItsLabel(ParamPage& page)
{
    const QList<QLabel*> labels = page.findChildren<QLabel*>();
    for (const ParamRow& row : page.Rows()) {
        SCOPED_TRACE(row.listingLabel);
        QWidget* field = page.control(row.control);
        ASSERT_NE(field, nullptr);
        if (QLabel* label = BuddyLabel(field, labels)) {
            EXPECT_FALSE(label->text().isEmpty());
            EXPECT_TRUE(LabelledBy(field, label)) << "the label stands beside its buddy";
            for (QWidget* part : Parts(field)) {
                // A list that shows an item is named by it on Linux: the relation above names it.
                if (const auto* list = qobject_cast<QComboBox*>(part); list && !list->currentText().isEmpty())
                    continue;
                EXPECT_EQ(AccessibleName(part).toStdString(), label->text().toStdString());
            }
            continue;
        }
        const QLabel* line = LineLabel(field, &page, labels);
        ASSERT_NE(line, nullptr) << "a field that no label names and that stands on no named line";
        for (QWidget* part : Parts(field))
            EXPECT_TRUE(AccessibleName(part).startsWith(line->text()))
                << AccessibleName(part).toStdString() << " on the line of " << line->text().toStdString();
    }
}

TEST(FieldLabels, EveryFieldOfEveryPageIsAnnouncedWithItsLabelInBothLanguages)
{
    for (const PageEntry& entry : ParameterPages()) {
        SCOPED_TRACE(entry.templateId);
        SetThreadLanguage(Language::English);
        DeviceSettings store;
        const std::unique_ptr<ParamPage> page = test::MakeParamPage(entry, store);
        ASSERT_NE(page, nullptr) << "every page is a page of parameter rows";
        page->resize(900, 2400);
        page->show();
        for (const Language language : {Language::English, Language::Chinese, Language::English}) {
            SCOPED_TRACE(language == Language::English ? "English" : "Chinese");
            SetThreadLanguage(language);
            page->ApplyLanguage();
            ExpectEveryFieldNamedByItsLabel(*page);
        }
        // Filled, a list is named by its item: its label relation must say which list it is.
        page->ShowDeviceConfig(QByteArray::fromStdString(sim::ModemSettings().listing({})));
        for (const Language language : {Language::Chinese, Language::English}) {
            SCOPED_TRACE(language == Language::English ? "filled, English" : "filled, Chinese");
            SetThreadLanguage(language);
            page->ApplyLanguage();
            ExpectEveryFieldNamedByItsLabel(*page);
        }
    }
    SetThreadLanguage(Language::English);
}

struct NameCase {
    const char* name;
    int page;
    int control;
    std::vector<int> texts;  // joined by a blank
};

TEST(FieldLabels, FieldsBesideASharedLabelAreToldApart)
{
    const NameCase cases[] = {
        {"Server: the main address", 130, 1074, {306}},
        {"Server: the main port", 130, 1075, {306, 305}},
        {"Server: the fifth server's port", 130, 1064, {311, 305}},
        {"Server: a DNS address, each number", 130, 1069, {311}},
        {"Quick-setup: the backup port", 137, 1071, {307, 305}},
        {"Quick-setup: the device ID", 137, 1065, {405}},
        {"Base: the heartbeat interval", 132, 1047, {410}},
        {"Base: the second keep server", 132, 1061, {433}},
        {"Advanced: the network mode", 133, 1049, {507}},
        {"Advanced: the authentication beside it", 133, 1052, {507, 531}},
    };
    for (const Language language : {Language::English, Language::Chinese}) {
        SetThreadLanguage(language);
        for (const NameCase& c : cases) {
            SCOPED_TRACE(c.name);
            DeviceSettings store;
            const std::unique_ptr<ParamPage> page = test::MakeParamPage(PageOfTemplate(c.page), store);
            page->ApplyLanguage();
            QStringList words;
            for (int text : c.texts)
                words << LoadText(text);
            for (QWidget* part : Parts(page->control(c.control)))
                EXPECT_EQ(AccessibleName(part).toStdString(), words.join(QLatin1Char(' ')).toStdString());
        }
    }
    SetThreadLanguage(Language::English);
}

}  // namespace

// On Linux a list showing an item is named by that item; the labels it is the buddy of are what
// tells the user which list it is, the second list on a shared line included.
TEST(FieldLabels, AListShowingAnItemIsStillLabelledByItsName)
{
    for (const Language language : {Language::English, Language::Chinese}) {
        SetThreadLanguage(language);
        DeviceSettings store;
        const std::unique_ptr<ParamPage> page = test::MakeParamPage(PageOfTemplate(133), store);
        page->ApplyLanguage();
        auto* authentication = qobject_cast<QComboBox*>(page->control(1052));
        ASSERT_NE(authentication, nullptr);
        authentication->addItem(QStringLiteral("PAP"));
        authentication->setCurrentIndex(0);
        QStringList labels;
        for (const auto& [label, relation] : QAccessible::queryAccessibleInterface(authentication)->relations(QAccessible::Label))
            labels << label->text(QAccessible::Name);
        ASSERT_FALSE(labels.isEmpty());
        EXPECT_EQ(labels.first().toStdString(), (LoadText(507) + QLatin1Char(' ') + LoadText(531)).toStdString());
    }
    SetThreadLanguage(Language::English);
}
