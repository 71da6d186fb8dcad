#pragma once
// A network port's notice in the user's language, naming the server.

#include "serial/networknotice.h"

#include <QString>

namespace quillon {

QString NetworkNoticeText(NetworkNotice notice, const QString& server);

}  // namespace quillon
