// The collection quillon.modem run by Debian's ansible-core: playbooks on localhost drive quillon-cli
// against simulated modems on pseudo-terminals of this test, one of them behind a real ser2net.
// Each playbook run costs ansible's start-up, so one playbook goes through the whole life of a
// setting: facts, check mode, the write, the write again, facts again.
#include "ansible/ansiblefixture.h"
#include "support/portserver.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace quillon;
using namespace quillon::test;

namespace {

// The values the playbook gives the modems that take a mapping: an address, a number and a
// switch as YAML makes them (int, bool), a drop-down by its label and word, a password.
constexpr const char* kPlaybook = R"(
- hosts: modems
  gather_facts: false
  vars:
    wanted:
      IPAD: "198.51.100.77"
      PORT: 6100
      "Work Mode": "UDP"
      RETMAIN: false
      PASSWORD: "s3cret"
  tasks:
    - name: facts before
      quillon.modem.facts: {port: "{{ port }}", cli: "{{ cli }}", timeout: 60}
      register: facts_before
    - name: check
      quillon.modem.settings: &settings
        port: "{{ port }}"
        running: true
        cli: "{{ cli }}"
        file: "{{ settings_file | default(omit) }}"
        values: "{{ omit if settings_file is defined else wanted }}"
      check_mode: true
      diff: true
      register: check
    - name: write
      quillon.modem.settings: *settings
      diff: true
      register: write
    - name: again
      quillon.modem.settings: *settings
      register: again
    - name: facts after
      quillon.modem.facts:
        port: "{{ port }}"
        cli: "{{ cli }}"
        running: true
        show_secrets: "{{ settings_file is defined }}"
      no_log: "{{ settings_file is defined }}"
      register: facts_after

- hosts: localhost
  gather_facts: false
  tasks:
    - name: two ports
      quillon.modem.settings:
        ports: ["{{ hostvars.plain.port }}", "{{ hostvars.refusing.port }}"]
        running: true
        cli: "{{ hostvars.plain.cli }}"
        values: {IPAD: "192.0.2.9"}
      ignore_errors: true
      register: both
    - name: unsafe values
      quillon.modem.settings:
        port: "{{ hostvars.plain.port }}"
        running: true
        cli: "{{ hostvars.plain.cli }}"
        values: "{{ item }}"
      loop:
        - {APN: "m2m\nIPAD=192.0.2.66"}
        - {APN: true}
      ignore_errors: true
      register: unsafe
)";

TEST_F(AnsibleTest, SettingsAreCheckedWrittenOnceAndRefusalsFailOnlyTheirModem)
{
    sim::ModemSimulator plain;
    sim::ModemSimulator refusing;
    refusing.failCommand("AT+IPAD", sim::ModemSimulator::kEveryTime);
    sim::ModemSimulator served;
    PortServer server({{served.portPath()}});
    ASSERT_TRUE(server.Problem().isEmpty()) << server.Problem().toStdString();
    const QString settingsFile = ansible->WriteFile("site.cfg", ListingWith(served.listing(), ChangedValues()));
    const QString inventory = QStringLiteral(R"(
all:
  hosts:
    localhost: {ansible_connection: local}
  children:
    modems:
      vars: {ansible_connection: local, cli: "%1"}
      hosts:
        plain: {port: "%2"}
        refusing: {port: "%3"}
        served: {port: "%4", settings_file: "%5"}
)")
                                  .arg(Cli(), PortOf(plain), PortOf(refusing), server.Url(0), settingsFile);

    // At -vvv, each result is printed with the module's arguments.
    ansible->Start(inventory.toUtf8(), kPlaybook, {"facts_before", "check", "write", "again", "facts_after", "both", "unsafe"},
                   {"-vvv"});
    ASSERT_TRUE(PowerOnAllWhenKnocked({&plain, &refusing, &served})) << Printed();
    const PlaybookResult run = ansible->Finish();
    ASSERT_FALSE(run.json.isEmpty()) << run.out.toStdString() << run.err.toStdString();
    EXPECT_EQ(run.status, 2);  // a host failed
    // The password is nowhere: not in a result, a diff or the module's arguments.
    EXPECT_FALSE(run.out.contains("s3cret"));
    EXPECT_FALSE(run.err.contains("s3cret"));
    EXPECT_TRUE(run.out.contains(R"("PASSWORD": "VALUE_SPECIFIED_IN_NO_LOG_PARAMETER")"));
    EXPECT_TRUE(run.out.contains(R"("IPAD": "198.51.100.77")"));

    // Facts: the values the pages show, read by quillon-cli from a modem of the same defaults.
    const CliResult shown = RunCli({"show", "--json", "--simulated"});
    const QJsonArray pages = QJsonDocument::fromJson(shown.out.toUtf8())["ports"][0]["parameters"].toArray();
    ASSERT_FALSE(pages.isEmpty()) << shown.err.toStdString();
    for (const char* host : {"plain", "refusing", "served"}) {
        const QJsonObject facts = run.TaskResult("facts_before", host)["ansible_facts"].toObject()["quillon_modem"].toObject();
        EXPECT_EQ(facts["parameters"].toArray(), pages) << host;
        EXPECT_EQ(Text(facts["settings"]["PASSWORD"]), "******") << host;
    }

    // Check mode: every host would change; the diff shows old and new, the password masked.
    for (const char* host : {"plain", "refusing", "served"}) {
        const QJsonObject check = run.TaskResult("check", host);
        EXPECT_TRUE(check["changed"].toBool()) << host << Json(check);
        const QString before = check["diff"]["before"].toString(), after = check["diff"]["after"].toString();
        EXPECT_TRUE(before.contains("IPAD = 203.0.113.10\n")) << host << before.toStdString();
        EXPECT_TRUE(after.contains("IPAD = 198.51.100.77\n")) << host << after.toStdString();
        EXPECT_TRUE(before.contains("PASSWORD = ******\n")) << host << before.toStdString();
        EXPECT_TRUE(after.contains("PASSWORD = ****** (new)\n")) << host << after.toStdString();
    }

    // The write: changed on the modems that took it, nothing changed the second time.
    for (const char* host : {"plain", "served"}) {
        EXPECT_TRUE(run.TaskResult("write", host)["changed"].toBool()) << host;
        EXPECT_FALSE(run.TaskResult("write", host)["failed"].toBool()) << host;
        const QJsonObject again = run.TaskResult("again", host);
        EXPECT_FALSE(again.isEmpty()) << host;
        EXPECT_FALSE(again["changed"].toBool()) << host << Json(again);
    }
    const QJsonObject refused = run.TaskResult("write", "refusing");
    EXPECT_TRUE(refused["failed"].toBool());
    EXPECT_TRUE(refused["msg"].toString().contains("IPAD: the modem refused it")) << Json(refused);
    EXPECT_EQ(refused["failures"].toArray(),
              QJsonArray({QJsonObject{{"port", PortOf(refusing)}, {"parameter", "IPAD"}, {"result", "refused"}}}));
    EXPECT_TRUE(run.TaskResult("again", "refusing").isEmpty());  // a failed host does no more

    const QJsonObject after =
        run.TaskResult("facts_after", "plain")["ansible_facts"].toObject()["quillon_modem"].toObject()["settings"].toObject();
    for (const auto& [name, value] : {std::pair{"IPAD", "198.51.100.77"}, {"PORT", "6100"}, {"MODE", "UDP"},
                                      {"RETMAIN", "Disable"}, {"PASSWORD", "******"}})
        EXPECT_EQ(Text(after[name]), value) << name;
    EXPECT_EQ(plain.value("PASSWORD"), "s3cret");
    // Asked for (under no_log), the password is there.
    const QJsonObject shownAfter =
        run.TaskResult("facts_after", "served")["ansible_facts"].toObject()["quillon_modem"].toObject()["settings"].toObject();
    EXPECT_EQ(Text(shownAfter["PASSWORD"]), "s3cret");
    for (const ListedValue& change : ChangedValues())
        EXPECT_EQ(served.value(change.name), change.value) << change.name;
    // Check mode and the second run wrote nothing: one write each, and the two-port task's.
    EXPECT_EQ(Count(plain, "AT+PASSWORD="), 1);
    EXPECT_EQ(Count(served, "AT+PASSWORD="), 1);
    EXPECT_EQ(Count(served, "AT+IPAD="), 1);
    EXPECT_EQ(Count(plain, "AT+IPAD="), 2);
    EXPECT_EQ(refusing.value("IPAD"), "203.0.113.10");

    // Two ports in one task: the refusing one fails it, the other's result is still there.
    const QJsonObject both = run.TaskResult("both", "localhost");
    EXPECT_TRUE(both["failed"].toBool());
    EXPECT_TRUE(both["changed"].toBool());
    EXPECT_EQ(both["failures"].toArray(),
              QJsonArray({QJsonObject{{"port", PortOf(refusing)}, {"parameter", "IPAD"}, {"result", "refused"}}}));
    EXPECT_EQ(both["ports"][0]["changes"][0]["result"].toString(), "written") << Json(both);
    EXPECT_EQ(plain.value("IPAD"), "192.0.2.9");

    // A line end would smuggle in a second assignment, a truth value has no text: neither is sent.
    const QJsonArray unsafe = run.TaskResult("unsafe", "localhost")["results"].toArray();
    ASSERT_EQ(unsafe.size(), 2) << run.out.toStdString();
    EXPECT_TRUE(unsafe[0]["msg"].toString().contains("holds a line end")) << Json(unsafe[0].toObject());
    EXPECT_TRUE(unsafe[1]["msg"].toString().contains("quote it")) << Json(unsafe[1].toObject());
    EXPECT_EQ(Count(plain, "AT+APN="), 0);
}

}  // namespace
