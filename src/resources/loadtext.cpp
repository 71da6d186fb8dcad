/*
 * Finds a text by its number and returns it in the calling thread's language.
 */
#include "resources/loadtext.h"

#include "resources/stringtable.h"

#include <QLocale>

#include <algorithm>
#include <optional>

namespace quillon {

namespace {
thread_local std::optional<Language> threadLanguage;
}

Language SystemLanguage()
{
    const QLocale system = QLocale::system();
    // Both must match: Chinese with another territory gets English.
    return system.language() == QLocale::Chinese && system.territory() == QLocale::China ? Language::Chinese
                                                                                         : Language::English;
}

void SetThreadLanguage(Language language)
{
    threadLanguage = language;
}

Language ThreadLanguage()
{
    // The fallback is not stored, so a thread without a choice asks for the system's locale at
    // each call.
    return threadLanguage.value_or(SystemLanguage());
}

QString LoadText(int id)
{
    const auto table = StringTable();
    // The binary search needs the table sorted by ascending id. For a missing number it stops at
    // the next larger one, hence the second comparison.
    const auto entry = std::lower_bound(table.begin(), table.end(), id,
                                        [](const StringEntry& e, int wanted) { return e.id < wanted; });
    if (entry == table.end() || entry->id != id)
        return {};
    return QString::fromUtf8(ThreadLanguage() == Language::Chinese ? entry->chinese : entry->english);
}

}  // namespace quillon
