// quillon.modem.firmware in a playbook: left out when the modem reports the version, reported in
// check mode, uploaded whole otherwise; and the collection's documentation as ansible-doc shows it.
#include "ansible/ansiblefixture.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace quillon;
using namespace quillon::test;
using namespace std::chrono_literals;

namespace {

// Runs one playbook of four firmware tasks against a simulated modem, then checks the modules'
// ansible-doc pages and the version in galaxy.yml. The first task finds the modem switched off, so
// it lacks "running"; the other three set it and rely on the modem staying on. %1, %2 and %3
// become the port, the quillon-cli path and the image path. The test thread must play the hand at
// the power switch between Start() and Finish(): once for the first task, and once more for the
// upload in the last.
constexpr const char* kPlaybook = R"(
- hosts: localhost
  gather_facts: false
  tasks:
    - name: same version
      quillon.modem.firmware: {port: "%1", cli: "%2", image: "%3", version: "2.1.0", timeout: 60}
      register: same
    - name: check newer
      quillon.modem.firmware: {port: "%1", cli: "%2", image: "%3", version: "2.2.0", running: true}
      check_mode: true
      register: check
    - name: check part of the version
      quillon.modem.firmware: {port: "%1", cli: "%2", image: "%3", version: "2.1", running: true}
      check_mode: true
      register: part
    - name: newer
      quillon.modem.firmware: {port: "%1", cli: "%2", image: "%3", version: "2.2.0", running: true, timeout: 60}
      register: newer
)";

// Switches the modem off and on once the loader is knocked for after the version was read
// `reads` times: the loader listens at power-on only.
bool PowerCycleWhenLoaderKnocked(sim::ModemSimulator& modem, int reads)
{
    // Each call rescans all bytes received so far, stepping from one version read to the next, and
    // stays false until the last of them has arrived.
    const auto knocked = [&] {
        const std::string bytes = modem.receivedBytes();
        std::size_t at = 0;
        for (int i = 0; i < reads; ++i) {
            at = bytes.find("AT+VER", at);
            if (at == std::string::npos)
                return false;
            // Steps past the six characters of "AT+VER"; otherwise the next round would find the
            // same match and one read would count as four.
            at += 6;
        }
        // Looked for only behind the last version read, so a 'D' in earlier traffic cannot cut the
        // power while a task still needs the running modem.
        return bytes.find('D', at) != std::string::npos;
    };
    if (!modem.waitUntil(knocked, 60s))
        return false;
    modem.powerOff();
    modem.powerOn();
    return true;
}

TEST_F(AnsibleTest, FirmwareIsUploadedOnlyWhenTheModemReportsAnotherVersion)
{
    sim::ModemSimulator modem;
    // 10273 bytes is no multiple of 3, so the three frames expected below cannot all be equally
    // full. The fixed seed gives the same bytes on each run, drawn from the full range 0 to 255.
    QByteArray image(10 * 1024 + 33, Qt::Uninitialized);
    QRandomGenerator random(7);
    for (char& byte : image)
        byte = char(random.bounded(256));
    const QString imagePath = ansible->WriteFile("firmware.bin", image);

    ansible->Start("all:\n  hosts:\n    localhost: {ansible_connection: local}\n",
                   QString::fromLatin1(kPlaybook).arg(PortOf(modem), Cli(), imagePath).toUtf8(),
                   {"same", "check", "part", "newer"});
    ASSERT_TRUE(PowerOnWhenKnocked(modem, 's')) << Printed();
    // Four reads: "same", "check", "part" and "newer" ask for the version once each, and the
    // loader's knock follows the fourth.
    ASSERT_TRUE(PowerCycleWhenLoaderKnocked(modem, 4)) << Printed();
    const PlaybookResult run = ansible->Finish();
    ASSERT_EQ(run.status, 0) << run.out.toStdString() << run.err.toStdString();

    const QJsonObject same = run.TaskResult("same", "localhost");
    EXPECT_TRUE(same["skipped"].toBool()) << Json(same);
    EXPECT_FALSE(same["changed"].toBool());
    // The reply carries a prefix and a build number, yet the playbook's bare "2.1.0" counts as the
    // same version.
    EXPECT_EQ(Text(same["ports"][0]["version"]), "+VER: 2.1.0 (build 0415)");
    EXPECT_FALSE(same["ports"][0]["upload"].toBool());

    const QJsonObject check = run.TaskResult("check", "localhost");
    EXPECT_TRUE(check["changed"].toBool()) << Json(check);
    EXPECT_TRUE(check["ports"][0]["upload"].toBool());
    // Tested with contains() because toInt() would give 0 for a missing key as well as for a count
    // of 0.
    EXPECT_FALSE(check["ports"][0].toObject().contains("frames"));

    // A version is matched whole: "2.1" is another version than the modem's 2.1.0.
    EXPECT_TRUE(run.TaskResult("part", "localhost")["ports"][0]["upload"].toBool());

    const QJsonObject newer = run.TaskResult("newer", "localhost");
    EXPECT_TRUE(newer["changed"].toBool()) << Json(newer);
    EXPECT_EQ(newer["ports"][0]["frames"].toInt(), 3);
    EXPECT_EQ(newer["ports"][0]["acknowledged"].toInt(), 3);
    // toStdString() keeps the length, so zero bytes inside the image are compared too.
    EXPECT_TRUE(modem.firmwareImage() == image.toStdString());
}

TEST_F(AnsibleTest, AnsibleDocShowsEachModulesOptionsExamplesAndReturnValues)
{
    const struct {
        const char* module;
        std::vector<const char*> options;
    } modules[] = {
        {"quillon.modem.settings", {"values", "file", "ports", "running", "simulated", "timeout", "baud"}},
        {"quillon.modem.facts", {"show_secrets", "port"}},
        {"quillon.modem.firmware", {"image", "version"}},
    };
    for (const auto& [module, options] : modules) {
        const PlaybookResult doc = ansible->RunTool("ansible-doc", {module});
        ASSERT_EQ(doc.status, 0) << module << doc.err.toStdString();
        // For quillon.modem.facts this looks for "> QUILLON.MODEM.FACTS "; the trailing space
        // keeps a longer module name from matching.
        EXPECT_TRUE(doc.out.contains(QStringLiteral("> %1 ").arg(module).toUpper())) << doc.out.toStdString();
        for (const char* part : {"OPTIONS", "EXAMPLES:", "RETURN VALUES:"})
            EXPECT_TRUE(doc.out.contains(part)) << module << " " << part;
        // "- name" for an option, "= name" for a mandatory one.
        for (const char* option : options)
            EXPECT_TRUE(doc.out.contains(QRegularExpression(QStringLiteral("\\n[-=] %1\\n").arg(option))))
                << module << " " << option;
    }
}

// The build writes the project's version into the collection.
TEST(AnsibleCollection, CarriesTheProjectsVersion)
{
    QFile galaxy(Collection() + "/galaxy.yml");
    ASSERT_TRUE(galaxy.open(QIODevice::ReadOnly));
    // The leading line end ties the key to the start of a line, so a key merely ending in
    // "version" does not match. Without a match captured(1) is empty and the comparison fails.
    const auto match = QRegularExpression("\nversion: *(\\S+)\n").match(QString::fromUtf8(galaxy.readAll()));
    EXPECT_EQ(match.captured(1), QStringLiteral(QUILLON_VERSION));
}

}  // namespace
