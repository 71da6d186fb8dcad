// The bash completion script in a real bash, with Debian's bash-completion loaded and without it:
// what it offers where, read from the quillon-cli just built, and a shell that outlives odd lines
// and a program that is missing, fails or hangs.
#include "cli/clirun.h"
#include "support/qtprinters.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

using namespace quillon::test;

namespace {

// Sources the script (after bash-completion when asked, or has bash-completion's loader find it in
// DATA_DIR as it finds an installed one), gives the completion function the words bash gives it
// for the line, with the cursor at the end, and prints each reply and each option it sets.
// `set -u`: a variable used unset is a fault, not an empty word.
constexpr char kDriver[] = R"(set -u
[[ ${WITH_BASH_COMPLETION-} ]] && source /usr/share/bash-completion/bash_completion
if [[ ${DATA_DIR-} ]]; then
    XDG_DATA_DIRS=$DATA_DIR _completion_loader quillon-cli
else
    source "$COMPLETION_SCRIPT"
fi
[[ ${ANSWER_TIMEOUT-} ]] && _quillon_cli_timeout=$ANSWER_TIMEOUT
compopt() { printf 'option:%s\n' "$*"; }
mapfile -t COMP_WORDS <<<"$WORDS"
COMP_CWORD=$((${#COMP_WORDS[@]} - 1)) COMP_LINE=$LINE COMP_POINT=${#LINE}
_quillon_cli "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]-}"
for reply in "${COMPREPLY[@]}"; do printf 'reply:%s\n' "$reply"; done
)";

const QStringList kUrls = {"rfc2217://", "socket://", "rfc2217+tls://", "socket+tls://"};

// The words bash hands a completion function for a line: blanks outside quotes part them, and a
// run of = or : (word breaks) is a word of its own; the last word is the one being completed.
QStringList CompletionWords(const QString& line)
{
    QStringList words{QString()};
    bool breakRun = false;
    const auto startWord = [&] {
        if (!words.last().isEmpty())
            words << QString();
        breakRun = false;
    };
    QChar quote;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (!quote.isNull()) {
            words.last() += c;
            if (c == quote)
                quote = QChar();
        } else if (c == ' ') {
            startWord();
        } else if (c == '=' || c == ':') {
            if (!breakRun)
                startWord();
            words.last() += c;
            breakRun = true;
        } else {
            if (breakRun)
                startWord();
            words.last() += c;
            if (c == '\\' && i + 1 < line.size())
                words.last() += line[++i];
            else if (c == '\'' || c == '"')
                quote = c;
        }
    }
    return words;
}

struct Completion {
    int status = -1;  // -1: bash crashed or did not end in time
    QStringList replies;
    QStringList options;
    QString err;
};

QString BuiltProgram()
{
    return QStringLiteral(QUILLON_CLI_PATH);
}

// The serial ports present, as `quillon-cli ports` names them.
QStringList PresentPorts()
{
    const CliResult result = RunCli({"ports"});
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    QStringList ports;
    for (const QString& line : result.OutLines())
        ports << line.section(QStringLiteral("  "), 0, 0);
    return ports;
}

// Each item with "{devices}" in it once for every port present in its place, with "{ports}" also
// once for every URL of a port server.
QStringList WithPorts(const QStringList& items)
{
    // The ports present stay the same while the suite runs.
    static const QStringList devices = PresentPorts();
    QStringList expanded;
    for (const QString& item : items) {
        if (item.contains(QLatin1String("{devices}")))
            for (const QString& port : devices)
                expanded << QString(item).replace(QLatin1String("{devices}"), port);
        else if (item.contains(QLatin1String("{ports}")))
            for (const QString& port : devices + kUrls)
                expanded << QString(item).replace(QLatin1String("{ports}"), port);
        else
            expanded << item;
    }
    return expanded;
}

QStringList Sorted(QStringList list)
{
    list.sort();
    return list;
}

// A folder of files to complete, the shell's working folder, and one for a program of the test's
// own to stand first on PATH.
class CompletionRun {
public:
    CompletionRun()
    {
        for (const char* name : {"site.cfg", "my file.cfg", "fw.bin", "notes.txt"})
            EXPECT_TRUE(QFile(folder.filePath(name)).open(QIODevice::WriteOnly));
        QDir(folder.path()).mkpath(QStringLiteral("sub"));
    }

    // A program named quillon-cli in bin/ running this shell text.
    void PlaceProgram(const QByteArray& body) const
    {
        QFile program(Bin() + QStringLiteral("/quillon-cli"));
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        program.write("#!/bin/sh\n" + body);
        program.close();
        program.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // PATH: the built program's folder first, or the test's own (also alone: no quillon-cli at all).
    enum class Path { Built, BinFirst, BinOnly };

    Completion Complete(const QString& line, bool withBashCompletion, Path path = Path::Built,
                        const QString& answerTimeout = {}) const
    {
        QProcess bash;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QString system = QStringLiteral(":/usr/bin:/bin");
        environment.insert(QStringLiteral("PATH"), path == Path::Built      ? QFileInfo(BuiltProgram()).path() + system
                                                   : path == Path::BinFirst ? Bin() + system
                                                                            : Bin());
        environment.insert(QStringLiteral("COMPLETION_SCRIPT"), QStringLiteral(QUILLON_COMPLETION_SCRIPT));
        environment.insert(QStringLiteral("WITH_BASH_COMPLETION"), withBashCompletion ? "1" : "");
        environment.insert(QStringLiteral("ANSWER_TIMEOUT"), answerTimeout);
        environment.insert(QStringLiteral("DATA_DIR"), dataDir);
        environment.insert(QStringLiteral("LINE"), line);
        environment.insert(QStringLiteral("WORDS"), CompletionWords(line).join(QLatin1Char('\n')));
        bash.setProcessEnvironment(environment);
        bash.setWorkingDirectory(folder.path());
        bash.start(QStringLiteral("/bin/bash"), {"--norc", "--noprofile", "-c", QString::fromLatin1(kDriver)});
        Completion completion;
        if (!bash.waitForFinished(20000)) {
            bash.kill();
            bash.waitForFinished();
            return completion;
        }
        if (bash.exitStatus() == QProcess::NormalExit)
            completion.status = bash.exitCode();
        for (const QString& out : QString::fromUtf8(bash.readAllStandardOutput()).split(QLatin1Char('\n'))) {
            if (out.startsWith(QLatin1String("reply:")))
                completion.replies << out.mid(6);
            else if (out.startsWith(QLatin1String("option:")))
                completion.options << out.mid(7);
        }
        completion.err = QString::fromUtf8(bash.readAllStandardError());
        return completion;
    }

    QString Bin() const { return bin.path(); }

    // The script where bash-completion's loader looks for it under a data folder, by the command's
    // name, and that folder for the next runs.
    void InstallForTheLoader()
    {
        const QString completions = data.filePath(QStringLiteral("bash-completion/completions"));
        ASSERT_TRUE(QDir().mkpath(completions));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLON_COMPLETION_SCRIPT), completions + QStringLiteral("/quillon-cli")));
        dataDir = data.path();
    }

    QTemporaryDir folder;
    QTemporaryDir bin;
    QTemporaryDir data;
    QString dataDir;
};

// What a line offers: exactly these replies (in any order), or at least these and none of those.
// Readline replaces only what follows the word's last = or :, so a reply starts there.
struct CompletionCase {
    const char* name;
    QString line;
    QStringList offered;
    QStringList notOffered;
    bool exactly = false;
    bool nospace = false;
};

const std::vector<CompletionCase>& Cases()
{
    static const std::vector<CompletionCase> cases = {
        {"Commands", "quillon-cli ",
         {"ports", "params", "check", "show", "backup", "restore", "set", "version", "upload"}, {}, true},
        {"ProgramOptions", "quillon-cli --", {"--help", "--help-all", "--version"}, {}, true},
        {"CommandByPrefix", "quillon-cli re", {"restore"}, {}, true},
        {"RestoreOptions", "quillon-cli restore --", {"--dry-run", "--ports", "--running", "--flow"},
         {"--show-secrets", "--values-from"}},
        {"ShowOptions", "quillon-cli show --", {"--show-secrets", "--simulated", "--timeout"}, {"--dry-run"}},
        {"UploadOptions", "quillon-cli upload --", {"--verbose", "--baud"}, {"--running", "--dry-run"}},
        {"NamesAfterAPort", "quillon-cli set /dev/x IP", {"IPAD=", "IPSEC="}, {"PORT="}},
        {"OneNameWaitsForItsValue", "quillon-cli set /dev/x NETM", {"NETMODE="}, {}, true, true},
        {"NameInAnyCase", "quillon-cli set /dev/x netm", {"NETMODE="}, {}, true, true},
        {"ChoiceWordsQuoted", "quillon-cli set /dev/x NETMODE=Force\\ 2", {"Force\\ 2G"}, {}, true},
        {"ChoiceWords", "quillon-cli set /dev/x MODE=", {"TCP", "UDP", "APRO"}, {"Auto"}},
        {"PortsOrNamesFirst", "quillon-cli set ", {"{ports}", "IPAD="}, {}},
        {"OnlyNamesAfterANameAndValue", "quillon-cli set /dev/x IPAD=1 ", {"MODE="}, {"{ports}"}},
        {"OnlyNamesBesidePortsOption", "quillon-cli set --ports /dev/x ", {"MODE="}, {"{ports}"}},
        {"FlowValues", "quillon-cli show --flow ", {"none", "rtscts", "xonxoff"}, {}, true},
        {"FlowValueAfterEquals", "quillon-cli backup --flow=x", {"xonxoff"}, {}, true},
        {"BaudRates", "quillon-cli show --baud 11", {"110", "115200"}, {}, true},
        {"FramingValues", "quillon-cli show --framing 7", {"7E1", "7O1"}, {}, true},
        {"OptionValueIsNoPort", "quillon-cli show --framing 8E1 ", {"{ports}"}, {}, true},
        {"PortsWhereAPortGoes", "quillon-cli version ", {"{ports}"}, {}, true},
        {"DevicePathTypedByHand", "quillon-cli show /dev/pt", {"/dev/pts"}, {}},
        {"DevicePathTypedByHandBeforeNames", "quillon-cli set ./s", {"./site.cfg", "./sub"}, {}},
        {"UrlAfterItsColon", "quillon-cli show rfc2217:", {"//"}, {}, true, true},
        {"PortListItemAfterComma", "quillon-cli version --ports /dev/x,", {"/dev/x,{ports}"}, {}, true, true},
        {"PortListItemAfterAColon", "quillon-cli show --ports socket://h:1,so", {"1,socket://", "1,socket+tls://"}, {},
         true, true},
        {"PortListLeavesOutListed", "quillon-cli show --ports socket://,so", {"//,socket+tls://"}, {}, true, true},
        {"CheckFiles", "quillon-cli check ", {"site.cfg", "my file.cfg", "fw.bin", "notes.txt", "sub"}, {}, true},
        {"FileWithABlank", "quillon-cli check my", {"my file.cfg"}, {}, true},
        {"ValuesFromFile", "quillon-cli set --values-from=si", {"site.cfg"}, {}, true},
        {"BackupPortsAndFiles", "quillon-cli backup ", {"site.cfg", "sub", "{devices}"}, {"rfc2217://"}},
        {"FileBesidePortsOption", "quillon-cli restore --ports /dev/x s", {"site.cfg", "sub"}, {}, true},
        {"UrlsWhereNoFileMatches", "quillon-cli backup so", {"socket://", "socket+tls://"}, {}, true},
        {"UploadPrefersFirmware", "quillon-cli upload /dev/x ", {"fw.bin", "sub", "{devices}"},
         {"notes.txt", "site.cfg"}},
        {"UploadAnyFileWithoutFirmware", "quillon-cli upload /dev/x s", {"site.cfg", "sub"}, {}, true},
    };
    return cases;
}

void PrintTo(const CompletionCase& test, std::ostream* out)
{
    *out << test.name;
}

class CompletionCases : public testing::TestWithParam<std::tuple<CompletionCase, bool>> {};

TEST_P(CompletionCases, OffersWhatTheLineTakesNext)
{
    const auto& [test, withBashCompletion] = GetParam();
    const CompletionRun run;
    const Completion completion = run.Complete(test.line, withBashCompletion);
    ASSERT_EQ(completion.status, 0) << completion.err.toStdString();
    EXPECT_EQ(completion.err, QString());
    const QStringList offered = WithPorts(test.offered);
    if (test.exactly) {
        EXPECT_EQ(Sorted(completion.replies), Sorted(offered));
    } else {
        for (const QString& reply : offered)
            EXPECT_TRUE(completion.replies.contains(reply))
                << reply.toStdString() << " in " << testing::PrintToString(completion.replies);
        for (const QString& reply : WithPorts(test.notOffered))
            EXPECT_FALSE(completion.replies.contains(reply)) << reply.toStdString();
    }
    EXPECT_EQ(completion.options.contains(QLatin1String("-o nospace")), test.nospace);
}

INSTANTIATE_TEST_SUITE_P(Lines, CompletionCases, testing::Combine(testing::ValuesIn(Cases()), testing::Bool()),
                         [](const testing::TestParamInfo<CompletionCases::ParamType>& info) {
                             return std::string(std::get<0>(info.param).name)
                                    + (std::get<1>(info.param) ? "_WithBashCompletion" : "_Alone");
                         });

// Each test runs alone and with bash-completion loaded.
class CompletionShell : public testing::TestWithParam<bool> {
protected:
    Completion Complete(const QString& line, CompletionRun::Path path = CompletionRun::Path::Built,
                        const QString& answerTimeout = {}) const
    {
        Completion completion = run.Complete(line, GetParam(), path, answerTimeout);
        EXPECT_EQ(completion.status, 0) << line.toStdString();
        EXPECT_EQ(completion.err, QString()) << line.toStdString();
        return completion;
    }
    CompletionRun run;
};

TEST_P(CompletionShell, AsksTheProgramTypedWithAPath)
{
    const auto notOnPath = CompletionRun::Path::BinFirst;
    EXPECT_TRUE(Complete(BuiltProgram() + " ", notOnPath).replies.contains("restore"));
    EXPECT_EQ(Complete(BuiltProgram() + " set /dev/x NETM", notOnPath).replies, QStringList{"NETMODE="});
    EXPECT_TRUE(Complete(BuiltProgram() + " show --", notOnPath).replies.contains("--show-secrets"));
}

// Without the program there is nothing to ask; what needs no asking is still offered.
TEST_P(CompletionShell, WithoutTheProgramOffersWhatNeedsNoAsking)
{
    const auto missing = CompletionRun::Path::BinOnly;
    EXPECT_EQ(Complete("quillon-cli ", missing).replies, QStringList());
    EXPECT_EQ(Complete("quillon-cli show --flow rt", missing).replies, QStringList{"rtscts"});
    EXPECT_EQ(Complete("quillon-cli check no", missing).replies, QStringList{"notes.txt"});
    EXPECT_EQ(Sorted(Complete("quillon-cli show ", missing).replies), Sorted(kUrls));
}

// What a failing program prints is no list of commands; one that hangs is given up.
TEST_P(CompletionShell, TakesNothingFromAFailingOrHangingProgram)
{
    run.PlaceProgram("echo 'Commands:'; echo '  bogus  x'; echo '  --bogus <X>'; echo '/dev/bogus'; exit 1\n");
    for (const char* line : {"quillon-cli ", "quillon-cli show --", "quillon-cli show ", "quillon-cli set /dev/x "})
        for (const QString& reply : Complete(line, CompletionRun::Path::BinFirst).replies)
            EXPECT_FALSE(reply.contains(QLatin1String("bogus"))) << line;
    run.PlaceProgram("/bin/sleep 600\n");
    EXPECT_EQ(Complete("quillon-cli show --fl", CompletionRun::Path::BinFirst, "0.2").replies, QStringList());
}

// Unclosed quotes, a backslash at the end, command substitutions, glob characters, unknown names
// and commands: the shell goes on, and nothing typed is run.
TEST_P(CompletionShell, OutlivesOddLinesAndRunsNothingTyped)
{
    const QStringList lines = {
        "quillon-cli check \"my fi",  "quillon-cli check 'my",          "quillon-cli set /dev/x IPAD\\",
        "quillon-cli check $(touch pwned)", "quillon-cli check \"$(touch pwned)", "quillon-cli set `touch pwned`",
        "quillon-cli set /dev/x NETMODE=$(touch pwned)", "quillon-cli set /dev/x NOSUCH=", "quillon-cli set *",
        "quillon-cli show --ports=,,,", "quillon-cli --ports ", "quillon-cli nosuch --", "quillon-cli show -- --",
        "quillon-cli show --baud=",   "quillon-cli ''",                "quillon-cli set /dev/x =",
    };
    for (const QString& line : lines)
        Complete(line);
    EXPECT_FALSE(QFileInfo::exists(run.folder.filePath(QStringLiteral("pwned"))));
}

// bash-completion sources the installed script inside its loader function on the first TAB: what
// the script keeps must outlive that function.
TEST(CompletionLoader, LoadsTheInstalledScriptOnDemand)
{
    CompletionRun run;
    run.InstallForTheLoader();
    const Completion completion = run.Complete("quillon-cli set /dev/x NETMODE=Force\\ 4", true);
    EXPECT_EQ(completion.status, 0);
    EXPECT_EQ(completion.err, QString());
    EXPECT_EQ(completion.replies, QStringList{"Force\\ 4G"});
}

INSTANTIATE_TEST_SUITE_P(Shells, CompletionShell, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
    return std::string(info.param ? "WithBashCompletion" : "Alone");
});

}  // namespace
