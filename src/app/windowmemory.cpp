/*
 * Reads and writes the remembered choices through a settings store opened afresh for each call, so
 * nothing is cached between calls. Missing or unusable language and size entries come back as no
 * value, which lets StartLanguage fall back to the system's language.
 */
#include "app/windowmemory.h"

#include <QFileInfo>
#include <QSettings>

namespace quillon {

namespace {
const QString kLanguageKey = QStringLiteral("window/language");
const QString kSizeKey = QStringLiteral("window/size");

QSettings Store()
{
    return QSettings(QStringLiteral("Quillon"), QStringLiteral("Quillon"));
}

QString FolderKey(FileFolder kind)
{
    return kind == FileFolder::Settings ? QStringLiteral("folders/settings") : QStringLiteral("folders/firmware");
}
}  // namespace

std::optional<Language> WindowMemory::ChosenLanguage()
{
    const QString value = Store().value(kLanguageKey).toString();
    if (value == QLatin1String("en"))
        return Language::English;
    if (value == QLatin1String("zh_CN"))
        return Language::Chinese;
    return std::nullopt;
}

void WindowMemory::RememberLanguage(Language language)
{
    Store().setValue(kLanguageKey, language == Language::English ? QStringLiteral("en") : QStringLiteral("zh_CN"));
}

QString WindowMemory::Folder(FileFolder kind)
{
    return Store().value(FolderKey(kind)).toString();
}

// The folder is stored as an absolute path, so a relative file path still leads to the same place
// when the next run starts elsewhere.
void WindowMemory::RememberFolderOf(FileFolder kind, const QString& filePath)
{
    Store().setValue(FolderKey(kind), QFileInfo(filePath).absolutePath());
}

std::optional<QSize> WindowMemory::WindowSize()
{
    const QSize size = Store().value(kSizeKey).toSize();
    // A missing entry reads as an invalid size, and one such as 0 by 600 as empty; neither can
    // size a window.
    if (!size.isValid() || size.isEmpty())
        return std::nullopt;
    return size;
}

void WindowMemory::RememberWindowSize(const QSize& size)
{
    Store().setValue(kSizeKey, size);
}

Language StartLanguage()
{
    return WindowMemory::ChosenLanguage().value_or(SystemLanguage());
}

}  // namespace quillon
