/*
 * Keeps one translator with Qt's Chinese texts and adds it to or takes it from the application as
 * the language changes.
 */
#include "app/qttranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace quillon {

QtTranslation::~QtTranslation()
{
    if (installed)
        QCoreApplication::removeTranslator(&translator);
}

bool QtTranslation::Apply(Language language)
{
    if (language == Language::English) {
        if (installed)
            QCoreApplication::removeTranslator(&translator);
        installed = false;
        return true;
    }
    if (!loaded) {
        const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        // The second name is tried only when the first fails to load. After two failures loaded
        // stays false, so the next Chinese request tries again.
        loaded = translator.load(QStringLiteral("qtbase_zh_CN"), folder)
                 || translator.load(QStringLiteral("qt_zh_CN"), folder);
    }
    if (loaded && !installed)
        installed = QCoreApplication::installTranslator(&translator);
    return installed;
}

}  // namespace quillon
