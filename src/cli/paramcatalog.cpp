/*
 * Lists the parameters with their names, labels, pages and accepted values, as an aligned text
 * table or as JSON. Both forms walk the entries of a freshly made ParamValues, so no modem is read
 * and no current values appear. They share the helpers that word a row's kind and what it accepts,
 * which keeps the two in step.
 */
#include "cli/paramcatalog.h"

#include "cli/reports.h"
#include "control/secretmask.h"
#include "resources/loadtext.h"
#include "settings/devicetext.h"
#include "settings/paramstate.h"
#include "settings/paramvalues.h"
#include "settings/showvalue.h"
#include "settings/writeifchanged.h"

#include <QJsonObject>

#include <algorithm>

namespace quillon::cli {

namespace {

// The four drop-down kinds that share one word are named instead of left to a default, so a
// compiler that warns of unhandled enumerators points here when a kind is added. Until it is
// handled, a new kind reads "choice".
QString KindWord(ParamKind kind)
{
    switch (kind) {
    case ParamKind::Text:
        return QStringLiteral("text");
    case ParamKind::IpAddress:
        return QStringLiteral("address");
    case ParamKind::Switch:
        return QStringLiteral("switch");
    case ParamKind::NetworkMode:
        return QStringLiteral("network mode");
    case ParamKind::Choice:
    case ParamKind::MappedChoice:
    case ParamKind::NumberedChoice:
    case ParamKind::IndexChoice:
        break;
    }
    return QStringLiteral("choice");
}

// What a drop-down takes, each word with the value the modem lists for it where they differ.
QString ChoicesText(const ParamRow& row)
{
    // A word "On" listed as "1" would read "On (1)"; a word listed as itself stands alone.
    QStringList words;
    for (const ParamChoice& choice : ParamChoices(row))
        words << (choice.word == choice.listed ? choice.word : QStringLiteral("%1 (%2)").arg(choice.word, choice.listed));
    return words.join(QStringLiteral(", "));
}

// Every kind but address and text falls through to the choices, switches and network modes
// included, so a new kind without choices needs its own case here.
QString AcceptsText(const ParamRow& row)
{
    if (row.kind == ParamKind::IpAddress)
        return QStringLiteral("an address a.b.c.d");
    if (row.kind == ParamKind::Text)
        return QStringLiteral("a text of up to %1 bytes, without blanks, not ending in a dot").arg(kShowValueRoom);
    return ChoicesText(row);
}

}  // namespace

QString ParamCatalogText()
{
    const ParamValues values;
    // A first pass finds the widest entry of each column, since the padding of the first line
    // depends on all the others.
    int pageWidth = 0, nameWidth = 0, labelWidth = 0;
    for (const ParamEntry& entry : values.Entries()) {
        pageWidth = std::max(pageWidth, int(LoadText(ParamValues::PageTitleText(entry.page)).size()));
        nameWidth = std::max(nameWidth, int(CommandName(entry.row->format).size()));
        labelWidth = std::max(labelWidth, int(entry.row->listingLabel.size()));
    }
    QString text;
    // Negative widths pad on the right, so the columns start at the same place. The last three
    // texts go in with one call, so a "%" and digit within one of them is not taken for a place to
    // fill.
    for (const ParamEntry& entry : values.Entries())
        text += QStringLiteral("%1  %2  %3  %4%5: %6\n")
                    .arg(LoadText(ParamValues::PageTitleText(entry.page)), -pageWidth)
                    .arg(Latin1(CommandName(entry.row->format)), -nameWidth)
                    .arg(Latin1(entry.row->listingLabel), -labelWidth)
                    .arg(KindWord(entry.row->kind), IsSecretRow(*entry.row) ? QStringLiteral(", secret") : QString(),
                         AcceptsText(*entry.row));
    return text;
}

QString ParamCatalogJson()
{
    QJsonArray parameters;
    const ParamValues values;
    for (const ParamEntry& entry : values.Entries()) {
        QJsonObject record{
            {QStringLiteral("name"), Latin1(CommandName(entry.row->format))},
            {QStringLiteral("label"), Latin1(entry.row->listingLabel)},
            {QStringLiteral("page"), LoadText(ParamValues::PageTitleText(entry.page))},
            {QStringLiteral("kind"), KindWord(entry.row->kind)},
            {QStringLiteral("accepts"), AcceptsText(*entry.row)},
            {QStringLiteral("secret"), IsSecretRow(*entry.row)},
        };
        // Other kinds have no "choices" key at all. Word and value are both given even when they
        // are the same, unlike in the text form.
        if (IsDropDown(entry.row->kind)) {
            QJsonArray choices;
            for (const ParamChoice& choice : ParamChoices(*entry.row))
                choices.append(QJsonObject{{QStringLiteral("word"), choice.word}, {QStringLiteral("value"), choice.listed}});
            record.insert(QStringLiteral("choices"), choices);
        }
        parameters.append(record);
    }
    return JsonEnvelope(Command::Params, QStringLiteral("parameters"), parameters);
}

}  // namespace quillon::cli
