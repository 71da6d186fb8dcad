#pragma once
// What can be checked before any port is opened: files, parameter names and values. A mistake
// here is a usage error, found before a modem is waited for.
#include <QString>

namespace quillon::cli {

struct CliOptions;

// Empty when the arguments can be used; otherwise what is wrong and what to do.
QString CheckArguments(const CliOptions& options);

// The backup file of one port: "{port}" in the name becomes the port's name, any "/" in it a "-".
QString BackupPathFor(const QString& file, const QString& portName);

}  // namespace quillon::cli
