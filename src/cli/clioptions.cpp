/*
 * Turns the program's arguments into CliOptions, or into a text to print and a reason to stop. The
 * arguments are parsed twice: a first parser finds only the command, then a second one, holding
 * just that command's options, parses the whole list again. The command table drives the lookup,
 * the help texts and the usage errors alike. Options are read before the positional arguments are
 * split, because the split depends on `simulated` and `valuesFrom`. Errors travel back as a
 * ParseResult; nothing here prints or ends the program.
 */
#include "cli/clioptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <array>
#include <limits>
#include <optional>

namespace quillon::cli {

namespace {

// A timer takes its time in milliseconds as an int: a longer one would wrap and end at once.
constexpr int kLongestTimeout = std::numeric_limits<int>::max() / 1000;

// One command as it is typed, dispatched and described. `arguments` is empty, not null, for a
// command without its own arguments: callers test its first character.
struct CommandEntry {
    const char* name;
    Command command;
    const char* summary;
    const char* arguments;  // after the ports, for the usage line
};

// The order here is the order of the help's list. The array's size is written out, so adding a
// command means raising it too.
constexpr std::array<CommandEntry, 9> kCommands = {{
    {"ports", Command::Ports, "List the serial ports.", ""},
    {"params", Command::Params, "List every parameter: its name, label, page and the values it takes.", ""},
    {"check", Command::Check, "Check settings files as a restore would, without a modem.", "FILE..."},
    {"show", Command::Show, "Read the modem's settings and print every parameter.", ""},
    {"backup", Command::Backup, "Write the modem's settings to a backup file.", "FILE"},
    {"restore", Command::Restore, "Write the values of a backup file that differ from the modem's.", "FILE"},
    {"set", Command::Set, "Write the given parameters where they differ from the modem's.", "NAME=VALUE..."},
    {"version", Command::Version, "Read the modem's firmware version.", ""},
    {"upload", Command::Upload, "Upload a firmware image to the modem's loader.", "FIRMWARE.bin"},
}};

QString Overview()
{
    QString text = QStringLiteral("Commands:\n");
    // The width of -8 pads the name on the right to eight columns, so "set" gets five blanks and
    // the summaries line up. A name longer than eight letters would push its summary out of line.
    for (const CommandEntry& entry : kCommands)
        text += QStringLiteral("  %1  %2\n").arg(QLatin1String(entry.name), -8).arg(QLatin1String(entry.summary));
    text += QStringLiteral("\n'quillon-cli COMMAND --help' describes a command.\n");
    return text;
}

// The name must match exactly, upper and lower case included; null when it is no command. The
// pointer leads into the constant table, so it stays valid and the caller frees nothing.
const CommandEntry* FindCommand(const QString& name)
{
    for (const CommandEntry& entry : kCommands)
        if (name == QLatin1String(entry.name))
            return &entry;
    return nullptr;
}

}  // namespace

// Also decides which options ParseCommandLine registers and reads: a command added to this list of
// exceptions loses --baud, --timeout and the other port options.
bool TakesPorts(Command command)
{
    return command != Command::Ports && command != Command::Params && command != Command::Check;
}

const char* CommandWord(Command command)
{
    for (const CommandEntry& entry : kCommands)
        if (entry.command == command)
            return entry.name;
    return "";
}

namespace {

// An option registered here only for some commands is an unknown option to the others, so "upload
// --running" already fails in the parser. What is registered under a condition must be read under
// the same condition in ParseCommandLine, since Qt warns when asked for an option it does not
// know.
void AddSharedOptions(QCommandLineParser& parser, Command command)
{
    parser.addOption({QStringLiteral("ports"), QStringLiteral("Run on each of these ports at once."),
                      QStringLiteral("PORT,PORT,...")});
    parser.addOption({QStringLiteral("simulated"),
                      QStringLiteral("Use a built-in simulated modem for each PORT (any name; one when none is given).")});
    parser.addOption({QStringLiteral("baud"), QStringLiteral("Line speed (default 115200)."), QStringLiteral("RATE"),
                      QStringLiteral("115200")});
    parser.addOption({QStringLiteral("framing"),
                      QStringLiteral("Data bits (7, 8), parity (N, E, O, M, S) and stop bits (1, 2), such as 8E1 "
                                     "(default 8N1)."),
                      QStringLiteral("FRAMING"), QStringLiteral("8N1")});
    parser.addOption({QStringLiteral("flow"), QStringLiteral("Flow control: none, rtscts or xonxoff (default none)."),
                      QStringLiteral("FLOW"), QStringLiteral("none")});
    // The defaults are texts that pass through the same checks as typed values: without --timeout,
    // ReadNumber reads this "0", which stands for no limit.
    parser.addOption({QStringLiteral("timeout"),
                      QStringLiteral("Give up when the modem has not switched on after this long (default: wait)."),
                      QStringLiteral("SECONDS"), QStringLiteral("0")});
    parser.addOption({QStringLiteral("verbose"), QStringLiteral("Print the conversation's console lines on stderr.")});
    if (command != Command::Upload)
        parser.addOption({QStringLiteral("running"),
                          QStringLiteral("The modem is on already: read its settings without waiting for power-on.")});
    parser.addOption({QStringLiteral("json"), QStringLiteral("Print each port's outcome (and what it read) as JSON.")});
    if (command == Command::Show)
        parser.addOption({QStringLiteral("show-secrets"), QStringLiteral("Print passwords instead of asterisks.")});
    if (command == Command::Restore || command == Command::Set)
        parser.addOption({QStringLiteral("dry-run"),
                          QStringLiteral("Read the modem and tell what would be written (passwords as asterisks); "
                                         "write nothing.")});
    if (command == Command::Set)
        parser.addOption({QStringLiteral("values-from"),
                          QStringLiteral("Also take the NAME=VALUE lines of FILE ('-': the standard input), so that "
                                         "passwords stay off the command line."),
                          QStringLiteral("FILE")});
}

// The parser offers --help-all beside --help; here both give the same help.
bool HelpAsked(const QCommandLineParser& parser)
{
    return parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"));
}

// Help or the version: printed, and nothing else done.
ParseResult Shown(const QString& text)
{
    return {ParseResult::Next::Exit, text, {}};
}

// `output` gets the pointer to --help, `problem` does not. Some callers end their text with a line
// break, which is trimmed from `problem`.
ParseResult Usage(const QString& error)
{
    return {ParseResult::Next::UsageError, error + QStringLiteral("\nTry 'quillon-cli --help'.\n"), error.trimmed()};
}

// Both bounds are allowed values. On a text that is no number, one too large for an int or one out
// of range it returns false and leaves `value` as it was.
bool ReadNumber(const QCommandLineParser& parser, const QString& name, int lowest, int highest, int& value)
{
    bool ok = false;
    const int number = parser.value(name).toInt(&ok);
    if (!ok || number < lowest || number > highest)
        return false;
    value = number;
    return true;
}

// --framing and --flow into `options`; a usage error when either is not one the port row offers.
ParseResult ReadFraming(const QCommandLineParser& parser, CliOptions& options)
{
    // Flow control comes first because LineFraming::Parse takes it along with the framing text.
    const std::optional<FlowControl> flow = ParseFlowWord(parser.value(QStringLiteral("flow")));
    if (!flow)
        return Usage(QStringLiteral("--flow takes none, rtscts or xonxoff."));
    const std::optional<LineFraming> framing = LineFraming::Parse(parser.value(QStringLiteral("framing")), *flow);
    if (!framing)
        return Usage(QStringLiteral("--framing takes data bits 7 or 8, parity N, E, O, M or S and stop bits 1 or 2, "
                                    "such as 8N1 or 7E1."));
    options.framing = *framing;
    // A default ParseResult has `next` at Run, which the caller takes as leave to go on.
    return {};
}

// The ports and the command's own arguments from the positional arguments after the command.
ParseResult SplitPositional(const CommandEntry& entry, const QCommandLineParser& parser, CliOptions& options)
{
    // The second parser's positional arguments start with the command word, which is dropped here;
    // the program's name is not among them.
    QStringList positional = parser.positionalArguments().mid(1);
    if (entry.command == Command::Check) {
        if (positional.isEmpty())
            return Usage(QStringLiteral("check: give the FILE... to check."));
        options.files = positional;
        return {};
    }
    // Empty parts are skipped and blanks around a name trimmed: "ttyUSB0,, ttyUSB1" gives two
    // ports. Without --ports the value is empty and adds none.
    if (TakesPorts(entry.command))
        for (const QString& port : parser.value(QStringLiteral("ports")).split(QLatin1Char(','), Qt::SkipEmptyParts))
            options.ports << port.trimmed();
    const bool takesFile = entry.command == Command::Backup || entry.command == Command::Restore
                           || entry.command == Command::Upload;
    if (entry.command == Command::Set) {
        // Works from the end and stops at the first word without a "=": "set ttyUSB0 A=1 B=2"
        // takes B=2, then A=1, and leaves ttyUSB0 as a port. Prepending restores the typed order,
        // A before B.
        while (!positional.isEmpty() && positional.last().contains(QLatin1Char('='))) {
            const QString assignment = positional.takeLast();
            // Split at the first "=", so a value may hold more of them: "A=b=c" gives the name "A"
            // and the value "b=c". "A=" gives an empty value.
            const qsizetype equals = assignment.indexOf(QLatin1Char('='));
            options.assignments.prepend({assignment.left(equals), assignment.mid(equals + 1)});
        }
        if (options.assignments.isEmpty() && options.valuesFrom.isEmpty())
            return Usage(QStringLiteral("set: give at least one NAME=VALUE, or --values-from FILE."));
    } else if (takesFile) {
        if (positional.isEmpty())
            return Usage(QStringLiteral("%1: give the %2.").arg(QLatin1String(entry.name), QLatin1String(entry.arguments)));
        // The last word is the file, whatever it looks like, and the words before it are ports:
        // "backup ttyUSB0 ttyUSB1 site.cfg" has two ports.
        options.file = positional.takeLast();
    }
    // Positional ports join those of --ports, so both ways can be mixed in one call. Anything that
    // was not taken above ends up here.
    options.ports << positional;
    if (TakesPorts(entry.command) && options.ports.isEmpty()) {
        // "backup site.cfg" and "backup /dev/ttyUSB0" both end here: name what comes after the port.
        const QString after = *entry.arguments ? QStringLiteral(" and then ") + QLatin1String(entry.arguments) : QString();
        if (!options.simulated)
            return Usage(QStringLiteral("%1: give a PORT%2 (see 'quillon-cli ports'), or --simulated.")
                             .arg(QLatin1String(entry.name), after));
        // --simulated without a name still needs one entry, as each entry in `ports` becomes one
        // run.
        options.ports << QStringLiteral("simulated");
    }
    // Reached by `ports` and `params`, whose stray words were gathered as ports above; `check` has
    // returned already.
    if (!TakesPorts(entry.command) && !options.ports.isEmpty())
        return Usage(QStringLiteral("%1 takes no arguments.").arg(QLatin1String(entry.name)));
    // Compares the names as text, after both sources are merged, so a port given in --ports and
    // again as a word is caught too.
    if (options.ports.removeDuplicates() > 0)
        return Usage(QStringLiteral("%1: a port is named twice.").arg(QLatin1String(entry.name)));
    return {};
}

}  // namespace

ParseResult ParseCommandLine(const QStringList& arguments, CliOptions& options)
{
    // First only the command, so that each command's help lists its own arguments and options.
    QCommandLineParser first;
    // Options after the command count as plain words in this pass; otherwise "show --baud 9600"
    // would fail here on an option this parser does not know. An option before the command must be
    // one of this parser's own: "--json show" is a usage error.
    first.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    first.addPositionalArgument(QStringLiteral("command"), QStringLiteral("One of the commands below."));
    first.addHelpOption();
    const QCommandLineOption version = first.addVersionOption();
    first.setApplicationDescription(QStringLiteral("Reads and writes the settings of a cellular IP modem over a serial line."));
    // parse() hands errors back, where process() would print and end the program itself.
    if (!first.parse(arguments))
        return Usage(first.errorText());
    // Seen only before a command, and it wins over --help.
    if (first.isSet(version))
        return Shown(QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion()
                     + QLatin1Char('\n'));
    // With a command present, a --help before it is not answered here: "--help show" goes on to
    // the second parser, which gives the help of `show`.
    if (first.positionalArguments().isEmpty()) {
        if (HelpAsked(first))
            return Shown(first.helpText() + QLatin1Char('\n') + Overview());
        return Usage(QStringLiteral("Give a command.\n") + Overview());
    }
    const CommandEntry* entry = FindCommand(first.positionalArguments().constFirst());
    if (!entry)
        return Usage(QStringLiteral("Unknown command '%1'.\n").arg(first.positionalArguments().constFirst()) + Overview());

    QCommandLineParser parser;
    parser.setApplicationDescription(QLatin1String(entry->summary));
    parser.addHelpOption();
    // Positional arguments are declared for the usage line only; the parser does not enforce them,
    // which is left to SplitPositional.
    parser.addPositionalArgument(QLatin1String(entry->name), QString(), QLatin1String(entry->name));
    if (!TakesPorts(entry->command)) {
        if (*entry->arguments)
            parser.addPositionalArgument(QLatin1String(entry->arguments), QStringLiteral("Settings files, as backup writes them."));
        parser.addOption({QStringLiteral("json"), QStringLiteral("Print the result as JSON.")});
    } else {
        parser.addPositionalArgument(QStringLiteral("PORT"),
                                     QStringLiteral("Serial device, such as /dev/ttyUSB0, or a port on a port server: "
                                                    "rfc2217://HOST:PORT, socket://HOST:PORT, or either with +tls and "
                                                    "?ca=FILE; several run at once."),
                                     QStringLiteral("[PORT...]"));
        if (*entry->arguments)
            parser.addPositionalArgument(QLatin1String(entry->arguments), QString());
        AddSharedOptions(parser, entry->command);
    }
    if (!parser.parse(arguments))
        return Usage(parser.errorText());
    if (HelpAsked(parser))
        return Shown(parser.helpText());

    // Reset only now, so help, an unknown command or an unknown option leaves the caller's options
    // untouched. A usage error further down can leave them partly filled.
    options = {};
    options.command = entry->command;
    options.json = parser.isSet(QStringLiteral("json"));
    if (TakesPorts(entry->command)) {
        options.simulated = parser.isSet(QStringLiteral("simulated"));
        options.verbose = parser.isSet(QStringLiteral("verbose"));
        options.running = entry->command != Command::Upload && parser.isSet(QStringLiteral("running"));
        options.showSecrets = entry->command == Command::Show && parser.isSet(QStringLiteral("show-secrets"));
        if (entry->command == Command::Restore || entry->command == Command::Set)
            options.dryRun = parser.isSet(QStringLiteral("dry-run"));
        if (entry->command == Command::Set)
            options.valuesFrom = parser.value(QStringLiteral("values-from"));
        if (options.running && options.simulated)
            return Usage(QStringLiteral("--running cannot be used with --simulated: the simulated modem starts switched off."));
        if (!ReadNumber(parser, QStringLiteral("baud"), 1, std::numeric_limits<int>::max(), options.baud))
            return Usage(QStringLiteral("--baud takes a positive number, such as 115200."));
        int seconds = 0;
        // The upper bound is 2147483 seconds: 2147483647 milliseconds divided by 1000, rounded
        // down.
        if (!ReadNumber(parser, QStringLiteral("timeout"), 0, kLongestTimeout, seconds))
            return Usage(QStringLiteral("--timeout takes a number of seconds up to %1 (0: wait as long as it takes).")
                             .arg(kLongestTimeout));
        options.timeout = std::chrono::seconds(seconds);
        if (ParseResult framing = ReadFraming(parser, options); framing.next != ParseResult::Next::Run)
            return framing;
    }
    // Comes last, as it needs `simulated` to allow an empty port list and `valuesFrom` to allow
    // `set` without assignments.
    return SplitPositional(*entry, parser, options);
}

}  // namespace quillon::cli
