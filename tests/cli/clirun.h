#pragma once
// quillon-cli run as a program against simulated modems on pseudo-terminals of this process, so
// that a test decides when each modem is switched on, what it refuses and when it is unplugged.
#include "resources/loadtext.h"
#include "sim/modem_simulator.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace quillon::test {

using namespace std::chrono_literals;

struct CliResult {
    int status = -1;  // -1: it crashed or did not end in time
    QString out;
    QString err;
    QStringList OutLines() const { return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
    QStringList ErrLines() const { return err.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
};

// One run of the program; it starts at once, in English whatever this machine's language is.
class CliRun {
public:
    explicit CliRun(const QStringList& arguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(QUILLON_CLI_PATH), arguments);
    }
    ~CliRun()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
    CliRun(const CliRun&) = delete;
    CliRun& operator=(const CliRun&) = delete;

    // Waits for its end, the event loop running meanwhile.
    CliResult Finish(std::chrono::milliseconds timeout = 60s)
    {
        const bool ended = QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, int(timeout.count()));
        CliResult result;
        if (ended && process.exitStatus() == QProcess::NormalExit)
            result.status = process.exitCode();
        result.out = QString::fromUtf8(process.readAllStandardOutput());
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

    QProcess process;
};

// Runs of the program in English, with a folder for the files they are given.
class CliFolderTest : public testing::Test {
protected:
    void SetUp() override { SetThreadLanguage(Language::English); }
    QString FileWith(const QString& name, const QByteArray& bytes) const
    {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    QTemporaryDir folder;
};

// A run that needs no modem: usage errors, help.
inline CliResult RunCli(const QStringList& arguments)
{
    return CliRun(arguments).Finish();
}

inline QString PortOf(const sim::ModemSimulator& modem)
{
    return QString::fromStdString(modem.portPath());
}

// Switches the modem on once the program knocks: 's' for the configuration program, 'D' for the
// loader. The modem listens only for a moment after power-on, so it must not be on before.
inline bool PowerOnWhenKnocked(sim::ModemSimulator& modem, char knock)
{
    if (!modem.waitUntil([&] { return modem.receivedBytes().find(knock) != std::string::npos; }, 20s))
        return false;
    modem.powerOn();
    return true;
}

// A parameter line of a settings file: the modem's name for it, its label and the value as listed.
struct ListedValue {
    std::string name;
    std::string label;
    std::string value;
};

// The listing with each given line's value replaced, as a person edits a backup file.
inline QByteArray ListingWith(const std::string& listing, const std::vector<ListedValue>& changes)
{
    QByteArray text = QByteArray::fromStdString(listing);
    for (const ListedValue& change : changes) {
        // The modem pads its labels with spaces up to the colon.
        const QRegularExpression line("\\n" + QRegularExpression::escape(QString::fromStdString(change.label))
                                      + " *: ([^\\r]*)\\r");
        const QRegularExpressionMatch match = line.match(QString::fromLatin1(text));
        if (!match.hasMatch())
            return {};
        text.replace(match.capturedStart(1), match.capturedLength(1), QByteArray::fromStdString(change.value));
    }
    return text;
}

// Values of every kind of row, as a restored file gives them: texts, addresses, the drop-downs'
// listed words and numbers, a switch, the network mode, a secret, an empty text filled and a
// text in the modem's 8-bit Chinese.
inline const std::vector<ListedValue>& ChangedValues()
{
    static const std::vector<ListedValue> changes = {
        {"IPAD", "Server's Ip", "198.51.100.77"},
        {"PORT", "Server's Port", "6100"},
        {"DNSSVR", "Dns Server's Ip", "9.9.9.9"},
        {"MODE", "Work Mode", "UDP"},
        {"DEBUG", "Debug Level", "2"},
        {"SERMODE", "Serial port commu mode", "8-EVN-1"},
        {"TCPKPALIVE", "TCP KeepAlive", "0"},
        {"PASSWORD", "PPP Authentication Password", "s3cret"},
        {"NETMODE", "ModelNet mode", "6"},
        {"AUTHTYPE", "PPP Auth mode", "2"},
        {"ACTI", "Activate Method", "SMS-DAEMON"},
        {"COMFIXINFO", "COM Fixed Info", "\xd5\xbe\xb5\xe3"},  // "站点" in GB18030
        {"PHONE2", "sms Phone2 No.", "13900000009"},
    };
    return changes;
}

}  // namespace quillon::test
