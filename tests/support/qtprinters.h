/*
 * Overloads that gtest picks up by argument type, so a failed comparison prints quoted text, one
 * list entry per line.
 */
#pragma once
// Readable test failures for Qt's string types.
#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* out)
{
    *out << '{';
    for (const QString& text : list)
        *out << "\n  \"" << text.toStdString() << '"';
    *out << " }";
}
