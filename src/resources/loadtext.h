#pragma once
// The UI's texts, English and Chinese, addressed by number. Each thread has its own language;
// a thread that never chose one gets the system's.
#include <QString>

namespace quillon {

enum class Language { English, Chinese };

Language SystemLanguage();
void SetThreadLanguage(Language language);
Language ThreadLanguage();

// The text in the calling thread's language; empty for a number without text.
QString LoadText(int id);

}  // namespace quillon
