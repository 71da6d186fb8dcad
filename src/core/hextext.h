#pragma once
// The send line's hexadecimal form: "41 54 0d" for the bytes of "AT\r".
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace quillon {

// True for a text that is not empty and holds only hex digits and spaces.
bool IsHexText(QStringView text);
// Groups of up to two characters between spaces, each one byte ("41 5 4" gives 0x41 0x05); a
// single character left at the end is dropped. A group that does not start with a hex digit is 0.
QByteArray ParseHexText(QStringView text);
// The bytes up to the first 0x00 as lowercase pairs separated by single spaces.
QString BytesToHexText(QByteArrayView bytes);

}  // namespace quillon
