#include "control/networknoticetext.h"

#include "resources/loadtext.h"

namespace quillon {

QString NetworkNoticeText(NetworkNotice notice, const QString& server)
{
    switch (notice) {
    case NetworkNotice::RawLine:
        return LoadText(1488).arg(server);
    case NetworkNotice::NotEncrypted:
        return LoadText(1489).arg(server);
    case NetworkNotice::NoLineSettings:
        return LoadText(1490).arg(server);
    case NetworkNotice::NoModemControl:
        return LoadText(1491).arg(server);
    }
    return {};
}

}  // namespace quillon
