#pragma once
// Every parameter the pages write, without a modem: the names `set` takes and the values each
// accepts, as a table or as JSON.
#include <QString>

namespace quillon::cli {

QString ParamCatalogText();
QString ParamCatalogJson();

}  // namespace quillon::cli
