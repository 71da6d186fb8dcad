// Provisioning speed: `quillon-cli restore PORT... FILE` run as a child process on one simulated
// modem and on several at once, from one settings file, with the protocol's real times (the
// program's defaults) and every modem's line paced at 115200 baud. Each modem is switched on a
// fixed moment after the program started, as a technician switches on a rack; the time is the
// program's run from its start to its exit. The modems are waited on, not the processor, so
// several should take about as long as one. Checks that every modem ended with every value the
// file changed and that the program exited with status 0. The same again with every modem behind a
// connection of its own on a real port server (ser2net), reached through rfc2217://.
// Usage: bench_provision [modems]   (default 8; runs with 1 and with that many, local and networked)
#include "settingsfile/settingsfile.h"
#include "sim/modem_simulator.h"
#include "support/portserver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace quillon;

namespace {

constexpr int kBaud = 115200;
// Long enough for the program to have opened every port and to probe before the modem's short
// listening window after power-on.
constexpr std::chrono::milliseconds kPowerOnDelay{500};
constexpr int kRunLimitMs = 180'000;
// "Close to the time for one": what the many may take at most, as a share of the one.
constexpr double kRatioTarget = 1.2;

// Values of different kinds, as the listing shows them: none is a factory value.
struct Change {
    const char* name;
    const char* listed;
};
constexpr Change kChanges[] = {
    {"IPAD", "192.0.2.44"},         // address
    {"PORT", "7001"},               // number
    {"MODE", "UDP"},                // choice by word
    {"SERMODE", "8-EVN-1"},         // choice listed in another form than written ("8E1")
    {"APN", "m2m.example"},         // text
    {"PASSWORD", "s3cret"},         // secret
    {"POLLTIME", "120"},            // seconds
    {"TCPKPALIVE", "0"},            // switch
    {"PHONE1", "13800000009"},      // phone number
    {"GPSVTG", "1"},                // GPS sentence
};

// The backup of a modem whose values were changed: its listing reply as a backup writes it.
bool WriteSettings(const QString& path)
{
    sim::ModemSimulator source;
    for (const Change& change : kChanges)
        source.setValue(change.name, change.listed);
    const QByteArray reply = QByteArray::fromStdString(source.listing()) + "\r\nOK\r\n";
    QString error;
    if (!WriteSettingsFile(path, BackupText(reply), &error)) {
        fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(error));
        return false;
    }
    return true;
}

double ChildCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Outcome {
    bool ok = false;
    double seconds = 0;
    double cpuSeconds = 0;
    std::size_t fewestCommands = 0;
    std::size_t mostCommands = 0;
};

// What is wrong with the modem's values after the run; empty when it holds every change.
std::string MissingChanges(const sim::ModemSimulator& modem)
{
    std::string missing;
    for (const Change& change : kChanges)
        if (modem.value(change.name) != change.listed)
            missing += std::string(" ") + change.name + "=" + modem.value(change.name).value_or("?");
    return missing;
}

Outcome Provision(int count, const QString& settingsPath, bool networked)
{
    std::vector<std::unique_ptr<sim::ModemSimulator>> modems;
    std::vector<test::ServedDevice> served;
    QStringList arguments{QStringLiteral("restore")};
    for (int i = 0; i < count; ++i) {
        modems.push_back(std::make_unique<sim::ModemSimulator>());
        modems.back()->setLineRate(kBaud);
        arguments << QString::fromStdString(modems.back()->portPath());
        served.push_back({modems.back()->portPath()});
    }
    Outcome outcome;
    std::unique_ptr<test::PortServer> server;
    if (networked) {
        server = std::make_unique<test::PortServer>(served);
        if (!server->Problem().isEmpty()) {
            fprintf(stderr, "%s\n", qPrintable(server->Problem()));
            return outcome;
        }
        for (int i = 0; i < count; ++i)
            arguments[i + 1] = server->Url(std::size_t(i));
    }
    arguments << settingsPath;

    QProcess cli;
    const double cpuBefore = ChildCpuSeconds();
    QElapsedTimer clock;
    clock.start();
    cli.start(QStringLiteral(QUILLON_CLI_PATH), arguments);
    for (const auto& modem : modems)
        modem->powerOnAfter(kPowerOnDelay);
    if (!cli.waitForStarted()) {
        fprintf(stderr, "cannot start %s: %s\n", QUILLON_CLI_PATH, qPrintable(cli.errorString()));
        return outcome;
    }
    if (!cli.waitForFinished(kRunLimitMs)) {
        fprintf(stderr, "%d modem(s): quillon-cli did not end within %d s\n", count, kRunLimitMs / 1000);
        cli.kill();
        cli.waitForFinished();
    }
    outcome.seconds = double(clock.nsecsElapsed()) / 1e9;
    outcome.cpuSeconds = ChildCpuSeconds() - cpuBefore;

    outcome.ok = cli.exitStatus() == QProcess::NormalExit && cli.exitCode() == 0;
    if (cli.exitStatus() != QProcess::NormalExit)
        fprintf(stderr, "%d modem(s): quillon-cli ended abnormally\n", count);
    else if (cli.exitCode() != 0)
        fprintf(stderr, "%d modem(s): quillon-cli exited with status %d\n", count, cli.exitCode());
    if (!outcome.ok)
        fprintf(stderr, "%s", cli.readAllStandardError().constData());
    outcome.fewestCommands = SIZE_MAX;
    for (std::size_t i = 0; i < modems.size(); ++i) {
        const std::size_t commands = modems[i]->receivedCommands().size();
        outcome.fewestCommands = std::min(outcome.fewestCommands, commands);
        outcome.mostCommands = std::max(outcome.mostCommands, commands);
        if (const std::string missing = MissingChanges(*modems[i]); !missing.empty()) {
            fprintf(stderr, "%d modem(s): modem %zu lacks%s\n", count, i + 1, missing.c_str());
            outcome.ok = false;
        }
    }
    return outcome;
}

void Print(int count, const Outcome& outcome, const char* where)
{
    const QString commands = outcome.fewestCommands == outcome.mostCommands
                                 ? QString::number(outcome.fewestCommands)
                                 : QStringLiteral("%1 to %2").arg(outcome.fewestCommands).arg(outcome.mostCommands);
    printf("  %s %2d modem%-1s: %6.2f s, %s commands per modem, %.2f CPU s in quillon-cli%s\n", where, count,
           count == 1 ? "" : "s", outcome.seconds, qPrintable(commands), outcome.cpuSeconds,
           outcome.ok ? "" : "  FAILED");
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int many = argc > 1 ? QByteArray(argv[1]).toInt() : 8;
    QTemporaryDir folder;
    const QString settingsPath = folder.filePath("provision.cfg");
    if (many < 2 || !folder.isValid() || !WriteSettings(settingsPath)) {
        fprintf(stderr, "usage: bench_provision [modems, at least 2]\n");
        return 2;
    }
    printf("restore of %zu changed values from one file, %d baud, the program's protocol times, "
           "modems switched on %lld ms after its start:\n",
           std::size(kChanges), kBaud, static_cast<long long>(kPowerOnDelay.count()));
    bool ok = true;
    bool withinTarget = true;
    for (const bool networked : {false, true}) {
        const char* where = networked ? "rfc2217://" : "local     ";
        const Outcome one = Provision(1, settingsPath, networked);
        Print(1, one, where);
        const Outcome several = Provision(many, settingsPath, networked);
        Print(many, several, where);
        const double ratio = several.seconds / one.seconds;
        printf("  %s %d modems / 1 modem: %.2f (target <= %.1f)\n", where, many, ratio, kRatioTarget);
        ok = ok && one.ok && several.ok;
        withinTarget = withinTarget && ratio <= kRatioTarget;
    }
    if (!ok) {
        printf("result: FAILED\n");
        return 1;
    }
    printf("result: every modem provisioned, %s\n", withinTarget ? "within target" : "OUTSIDE TARGET");
    return withinTarget ? 0 : 1;
}
