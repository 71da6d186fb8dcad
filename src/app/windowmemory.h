#pragma once
// What the window remembers between runs: the language chosen with the language button, the
// folders of the last settings and firmware files, and the window's size. The port row keeps its
// own choice in the same place.
#include "resources/loadtext.h"

#include <QSize>
#include <QString>

#include <optional>

namespace quillon {

enum class FileFolder { Settings, Firmware };

class WindowMemory {
public:
    static std::optional<Language> ChosenLanguage();
    static void RememberLanguage(Language language);
    // Empty when no file of the kind was chosen yet.
    static QString Folder(FileFolder kind);
    static void RememberFolderOf(FileFolder kind, const QString& filePath);
    static std::optional<QSize> WindowSize();
    static void RememberWindowSize(const QSize& size);
};

// The language of a start: the one chosen last, else the system's.
Language StartLanguage();

}  // namespace quillon
