#include "pages/fieldnames.h"

#include "pages/ipaddresscontrol.h"
#include "resources/loadtext.h"

#include <QComboBox>
#include <QLabel>

#include <algorithm>

namespace quillon {

void FieldNames::Label(QLabel* label, QWidget* field)
{
    label->setBuddy(field);
    Add({label, field, 0});
}

void FieldNames::Part(QLabel* label, QWidget* field, int word)
{
    Add({label, field, word});
}

void FieldNames::Add(const Entry& entry)
{
    // A field has one name: a page may name again a field its layout named.
    const auto same =
        std::find_if(entries.begin(), entries.end(), [&](const Entry& each) { return each.field == entry.field; });
    if (same != entries.end())
        *same = entry;
    else
        entries.push_back(entry);
}

void FieldNames::Apply()
{
    for (Entry& entry : entries) {
        QString name = entry.label->text();
        if (entry.word != 0)
            name += QLatin1Char(' ') + LoadText(entry.word);
        if (auto* address = qobject_cast<IpAddressControl*>(entry.field))
            address->setFieldName(name);
        else
            entry.field->setAccessibleName(name);
        if (entry.label->buddy() != entry.field && qobject_cast<QComboBox*>(entry.field))
            NameList(entry, name);
    }
}

void FieldNames::NameList(Entry& entry, const QString& name)
{
    // The label must be the list's sibling to be found; by the first naming the list sits on its page.
    if (!entry.hiddenName && entry.field->parentWidget()) {
        entry.hiddenName = new QLabel(entry.field->parentWidget());
        entry.hiddenName->hide();
        entry.hiddenName->setBuddy(entry.field);
    }
    if (entry.hiddenName)
        entry.hiddenName->setText(name);
}

}  // namespace quillon
