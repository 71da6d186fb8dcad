#pragma once
// The command line of quillon-cli: a command, its ports and arguments, and the shared options.
#include "serial/lineframing.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>

namespace quillon::cli {

enum class Command { Ports, Params, Check, Show, Backup, Restore, Set, Version, Upload };

// Whether the command speaks to modems; the others run without a port.
bool TakesPorts(Command command);

// One NAME=VALUE of `set`.
struct Assignment {
    QString name;
    QString value;
};

struct CliOptions {
    Command command = Command::Ports;
    QStringList ports;        // device paths, or with `simulated` the simulated modems' names
    QString file;             // backup, restore, upload
    QStringList files;        // check
    QString valuesFrom;       // set: a file of NAME=VALUE lines, "-" for the standard input
    QByteArray restoreText;   // restore: the file as read once before the ports open, for every port
    QList<Assignment> assignments;  // set
    bool json = false;
    bool dryRun = false;      // restore, set: tell what would be written, write nothing
    bool showSecrets = false;
    bool simulated = false;
    bool running = false;     // the modem is on already: read its listing without waiting for power-on
    bool verbose = false;
    int baud = 115200;
    LineFraming framing;      // --framing and --flow
    std::chrono::seconds timeout{0};  // for the power-on; 0: as long as it takes
};

// "show", "set", ...: the command as it is typed.
const char* CommandWord(Command command);

// What parsing asks the program to do next.
struct ParseResult {
    enum class Next { Run, Exit, UsageError } next = Next::Run;
    QString output;  // help or version text for Exit, the error for UsageError
    QString problem;  // UsageError: the error alone, without the pointer to --help
};

// `arguments` as QCoreApplication::arguments() gives them, the program's name first.
ParseResult ParseCommandLine(const QStringList& arguments, CliOptions& options);

}  // namespace quillon::cli
