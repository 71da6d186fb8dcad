// Provisioning through Ansible: a playbook of quillon.modem.settings (Debian's ansible-core, the
// collection of this tree, quillon-cli of this build) sets the same values on one simulated modem
// and then on many, with the protocol's real times and every modem's line paced at 115200 baud.
// The many are reached two ways, both with ansible's usual forks (5): one inventory host per modem,
// and a few hosts with several ports each (one quillon-cli call per host provisions its ports at
// once); and, for comparison, a host per modem with as many forks as hosts. Every host is
// `connection: local`. Each modem is switched on as soon as quillon-cli
// knocks, as a technician at the rack would; the time is ansible-playbook's run from its start to
// its exit. Checks that every modem ended with every value and that the playbook succeeded.
// Usage: bench_ansible [modems] [ports per host]   (default 32 and 8)
#include "sim/modem_simulator.h"
#include "support/ansibleplaybook.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace quillon;

namespace {

constexpr int kBaud = 115200;
constexpr int kRunLimitMs = 600'000;

struct Change {
    const char* name;
    const char* given;   // as the playbook gives it
    const char* listed;  // as the modem lists it afterwards
};
constexpr Change kChanges[] = {
    {"IPAD", "192.0.2.44", "192.0.2.44"},   // address
    {"PORT", "7001", "7001"},               // number
    {"MODE", "UDP", "UDP"},                 // choice by word
    {"APN", "m2m.example", "m2m.example"},  // text
    {"PASSWORD", "s3cret", "s3cret"},       // secret
    {"POLLTIME", "120", "120"},             // seconds
    {"TCPKPALIVE", "Disable", "0"},         // switch by word
    {"PHONE1", "13800000009", "13800000009"},
};

QByteArray Playbook()
{
    QByteArray values;
    for (const Change& change : kChanges)
        values += QByteArray("          ") + change.name + ": \"" + change.given + "\"\n";
    return "- hosts: modems\n"
           "  gather_facts: false\n"
           "  tasks:\n"
           "    - name: provision\n"
           "      quillon.modem.settings:\n"
           "        ports: \"{{ modem_ports }}\"\n"
           "        cli: \"" QUILLON_CLI_PATH "\"\n"
           "        timeout: 120\n"
           "        values:\n"
           + values;
}

// `hosts` inventory hosts, the modems shared out among them in order.
QByteArray Inventory(const std::vector<std::unique_ptr<sim::ModemSimulator>>& modems, int hosts)
{
    QByteArray text = "all:\n  children:\n    modems:\n      vars: {ansible_connection: local}\n      hosts:\n";
    const std::size_t perHost = (modems.size() + std::size_t(hosts) - 1) / std::size_t(hosts);
    for (std::size_t first = 0, host = 1; first < modems.size(); first += perHost, ++host) {
        text += "        rack" + QByteArray::number(qulonglong(host)) + ":\n          modem_ports:\n";
        for (std::size_t i = first; i < std::min(modems.size(), first + perHost); ++i)
            text += "            - " + QByteArray::fromStdString(modems[i]->portPath()) + "\n";
    }
    return text;
}

struct Outcome {
    bool ok = false;
    double seconds = 0;
};

Outcome Provision(test::AnsiblePlaybook& ansible, int count, int hosts, const QStringList& arguments = {})
{
    std::vector<std::unique_ptr<sim::ModemSimulator>> modems;
    for (int i = 0; i < count; ++i) {
        modems.push_back(std::make_unique<sim::ModemSimulator>());
        modems.back()->setLineRate(kBaud);
    }
    std::vector<bool> on(modems.size(), false);
    Outcome outcome;
    QElapsedTimer clock;
    clock.start();
    ansible.Start(Inventory(modems, hosts), Playbook(), {}, arguments);
    // Each modem on once its knock arrives: hosts beyond the forks knock only later.
    while (!ansible.Ended(10) && clock.elapsed() < kRunLimitMs)
        for (std::size_t i = 0; i < modems.size(); ++i)
            if (!on[i] && modems[i]->receivedBytes().find('s') != std::string::npos) {
                modems[i]->powerOn();
                on[i] = true;
            }
    const test::PlaybookResult run = ansible.Finish(1000);
    outcome.seconds = double(clock.nsecsElapsed()) / 1e9;
    outcome.ok = run.status == 0;
    if (!outcome.ok)
        fprintf(stderr, "%d modem(s): ansible-playbook ended with status %d\n%s%s\n", count, run.status,
                qPrintable(run.out.right(4000)), qPrintable(run.err.right(2000)));
    for (std::size_t i = 0; i < modems.size(); ++i)
        for (const Change& change : kChanges)
            if (modems[i]->value(change.name) != change.listed) {
                fprintf(stderr, "%d modem(s): modem %zu has %s=%s\n", count, i + 1, change.name,
                        modems[i]->value(change.name).value_or("?").c_str());
                outcome.ok = false;
            }
    return outcome;
}

void Print(const char* layout, int count, int hosts, const Outcome& outcome)
{
    printf("  %-34s %2d modem%s on %2d host%s: %6.2f s%s\n", layout, count, count == 1 ? " " : "s", hosts,
           hosts == 1 ? " " : "s", outcome.seconds, outcome.ok ? "" : "  FAILED");
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int many = argc > 1 ? QByteArray(argv[1]).toInt() : 32;
    const int perHost = argc > 2 ? QByteArray(argv[2]).toInt() : 8;
    if (many < 2 || perHost < 1) {
        fprintf(stderr, "usage: bench_ansible [modems, at least 2] [ports per host]\n");
        return 2;
    }
    test::AnsiblePlaybook ansible(QStringLiteral(QUILLON_COLLECTION_DIR));
    if (!ansible.Problem().isEmpty()) {
        fprintf(stderr, "%s\n", qPrintable(ansible.Problem()));
        return 1;
    }
    printf("quillon.modem.settings with %zu values, %d baud, the protocol's times, ansible's forks (5) "
           "unless named, each modem switched on when knocked:\n",
           std::size(kChanges), kBaud);
    const Outcome one = Provision(ansible, 1, 1);
    Print("one modem", 1, 1, one);
    const int fewHosts = (many + perHost - 1) / perHost;
    const Outcome perModem = Provision(ansible, many, many);
    Print("a host per modem", many, many, perModem);
    const Outcome shared = Provision(ansible, many, fewHosts);
    Print("ports shared out among hosts", many, fewHosts, shared);
    // For comparison: as many forks as hosts, where ansible's usual 5 run them five at a time.
    const Outcome allForks = Provision(ansible, many, many, {QStringLiteral("--forks"), QString::number(many)});
    Print(qPrintable(QStringLiteral("a host per modem, --forks %1").arg(many)), many, many, allForks);
    printf("  ratio to one modem: a host per modem %.2f, %d ports per host %.2f, a host per modem with --forks %d %.2f\n",
           perModem.seconds / one.seconds, perHost, shared.seconds / one.seconds, many, allForks.seconds / one.seconds);
    const bool ok = one.ok && perModem.ok && shared.ok && allForks.ok;
    printf("result: %s\n", ok ? "every modem provisioned" : "FAILED");
    return ok ? 0 : 1;
}
