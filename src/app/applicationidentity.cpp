/*
 * Sets the process-wide names that Qt derives settings locations and desktop integration from.
 */
#include "app/applicationidentity.h"

#include <QGuiApplication>

namespace quillon {

void SetApplicationIdentity()
{
    QGuiApplication::setOrganizationName(QStringLiteral("Quillon"));
    QGuiApplication::setApplicationName(QStringLiteral("Quillon"));
    // The desktop entry's base name, without the ".desktop" suffix.
    QGuiApplication::setDesktopFileName(QStringLiteral("quillon"));
}

}  // namespace quillon
