#pragma once
// Playbooks of the collection in this tree against simulated modems of the test: the collection
// installed once for a suite, quillon-cli of this build, and what to look for in the results.
#include "cli/clirun.h"
#include "support/ansibleplaybook.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace quillon::test {

inline QString Cli()
{
    return QStringLiteral(QUILLON_CLI_PATH);
}

inline QString Collection()
{
    return QStringLiteral(QUILLON_COLLECTION_DIR);
}

// How often the modem received a command, "AT+IPAD=" for every write of IPAD.
inline long Count(const sim::ModemSimulator& modem, const std::string& start)
{
    const auto commands = modem.receivedCommands();
    return std::count_if(commands.begin(), commands.end(), [&](const std::string& c) { return c.rfind(start, 0) == 0; });
}

inline std::string Text(const QJsonValue& value)
{
    return value.toString().toStdString();
}

inline std::string Json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

// Switches each modem on once quillon-cli knocks, in any order: each keeps knocking meanwhile.
inline bool PowerOnAllWhenKnocked(const std::vector<sim::ModemSimulator*>& modems)
{
    return std::all_of(modems.begin(), modems.end(), [](sim::ModemSimulator* modem) { return PowerOnWhenKnocked(*modem, 's'); });
}

class AnsibleTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ansible = std::make_unique<AnsiblePlaybook>(Collection()); }
    static void TearDownTestSuite() { ansible.reset(); }
    void SetUp() override { ASSERT_TRUE(ansible->Problem().isEmpty()) << ansible->Problem().toStdString(); }
    // A test that stopped early leaves no playbook running.
    void TearDown() override { ansible->Finish(0); }
    // What the playbook printed so far, for a failure's message.
    static std::string Printed()
    {
        const PlaybookResult run = ansible->Finish(0);
        return (run.out + run.err).toStdString();
    }

    static inline std::unique_ptr<AnsiblePlaybook> ansible;
};

}  // namespace quillon::test
