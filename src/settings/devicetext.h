#pragma once
// Texts as the modem has them: 8-bit, in GB18030 (the superset of code page 936). Plain ASCII is
// the same in both directions.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <string_view>

namespace quillon {

QByteArray DeviceBytes(const QString& text);
QString DeviceText(QByteArrayView bytes);
// A text of the row tables (a label, a name, an item), which are ASCII.
QString Latin1(std::string_view text);

}  // namespace quillon
