#pragma once
// What can be checked before any port is opened: files, destinations, ports, parameter names and
// values. A mistake here is a usage error, found before a modem is waited for.
#include <QString>
#include <QStringList>

namespace quillon::cli {

struct CliOptions;

struct ArgumentVerdict {
    QStringList problems;  // each what is wrong and what to do; none when the arguments can be used
    QStringList notes;     // worth telling, but no reason to stop
};

// A restore's file is read here, once, into `options.restoreText` for every port.
ArgumentVerdict CheckArguments(CliOptions& options);

// The backup file of one port: "{port}" in the name becomes the port's name, any "/" in it a "-".
QString BackupPathFor(const QString& file, const QString& portName);

// "ttyUSB0", "pts/3": the device without its folder, still telling pseudo-terminals apart.
QString PortName(const QString& port, bool simulated);

}  // namespace quillon::cli
