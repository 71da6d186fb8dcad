#pragma once
// Qt's own texts (the buttons of message boxes and file dialogs) in the UI's language.
#include "resources/loadtext.h"

#include <QTranslator>

namespace quillon {

class QtTranslation {
public:
    QtTranslation() = default;
    QtTranslation(const QtTranslation&) = delete;
    QtTranslation& operator=(const QtTranslation&) = delete;
    ~QtTranslation();

    // Installs Qt's Chinese translation for Chinese and removes it for English. False when the
    // Chinese translation is not installed on the machine (Qt then stays in English).
    bool Apply(Language language);
    bool Installed() const { return installed; }

private:
    QTranslator translator;
    bool loaded = false;
    bool installed = false;
};

}  // namespace quillon
