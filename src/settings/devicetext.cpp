#include "settings/devicetext.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace quillon {

QByteArray DeviceBytes(const QString& text)
{
    QStringEncoder encoder("GB18030");
    return encoder(text);
}

QString DeviceText(QByteArrayView bytes)
{
    QStringDecoder decoder("GB18030");
    return decoder(bytes);
}

QString Latin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

}  // namespace quillon
