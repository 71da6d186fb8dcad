// The passwords in the modem's settings listing, through the whole window against the simulated
// modem: the console (and a log saved from it) shows them masked, whatever batches the listing
// arrives in, while the pages and a backup get them as the modem sent them.
#include "app/simwindowfixture.h"
#include "pages/cdialogconfigex.h"
#include "pages/cdialogothers.h"
#include "pages/cdialogsms.h"
#include "support/qtprinters.h"

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <string>
#include <utility>
#include <vector>

using namespace quillon;
using namespace std::chrono_literals;

namespace {

// Room for a listing that arrives in many small pieces.
constexpr ProtocolTimes kPatient{8000ms, 20ms, 10ms, 1000ms, 300ms};

const std::vector<std::pair<std::string, std::string>> kSecrets = {
    {"PASSWORD", "Ppp-Secret-1"},  {"SMSDPSWD", "SmsD-Secret-2"}, {"DONPSWD", "On-Secret-3"},
    {"DOFFPSWD", "Off-Secret-4"}, {"ZSPASSWORD", "Zs-Secret-5"},  {"SMSCPW", "SmsC-Secret-6"},
};
const QString kSecretLabels[] = {
    "PPP Authentication Password", "Sms Daemon Password", "Data Daemon PPP On Password",
    "Data Daemon PPP Off Password", "ZS password",        "DTU SMS configure password",
};

class ConsoleSecrets : public SimWindowTest {
protected:
    ConsoleSecrets() : SimWindowTest(kPatient) {}

    void SetUp() override
    {
        SimWindowTest::SetUp();
        for (const auto& [name, value] : kSecrets)
            ASSERT_TRUE(modem.setValue(name, value));
        // Pieces of a prime length cut the listing at ever other places of its lines, each piece
        // a batch of its own.
        modem.splitReplies(97, 30ms);
    }
    static QByteArray Contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // Each secret's listing lines in `text`, and how many of them show the value masked.
    static std::pair<int, int> SecretLines(const QString& text)
    {
        int lines = 0, masked = 0;
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            for (const QString& label : kSecretLabels) {
                if (!line.startsWith(label))
                    continue;
                ++lines;
                masked += line.endsWith(QStringLiteral(": ******")) ? 1 : 0;
            }
        }
        return {lines, masked};
    }
    void ExpectNoSecretIn(const QByteArray& text)
    {
        for (const auto& [name, value] : kSecrets)
            EXPECT_FALSE(text.contains(QByteArray::fromStdString(value))) << name;
    }

    QTemporaryDir folder;
};

TEST_F(ConsoleSecrets, ListingShowsThemMaskedAndTheBackupHoldsThem)
{
    EnterConfiguration();
    EXPECT_EQ(SecretLines(Console()), std::make_pair(6, 6)) << Console().toStdString();
    const auto field = [&](int page, int id) { return qobject_cast<QLineEdit*>(window->Page(page)->control(id))->text(); };
    EXPECT_EQ(field(CDialogOthers::kTemplate, 1084), "Ppp-Secret-1");
    EXPECT_EQ(field(CDialogSms::kTemplate, 1054), "SmsC-Secret-6");

    Click(1018);
    ASSERT_TRUE(ConsoleHas(LoadText(224), 2));
    EXPECT_EQ(SecretLines(Console()), std::make_pair(12, 12));

    fileAnswer = folder.filePath("site.cfg");
    Click(1021);
    ASSERT_TRUE(ConsoleHas(LoadText(219)));
    const QByteArray backup = Contents(fileAnswer);
    for (const auto& [name, value] : kSecrets)
        EXPECT_TRUE(backup.contains(": " + QByteArray::fromStdString(value) + "\r")) << name;

    ExpectNoSecretIn(Console().toUtf8());
    fileAnswer = folder.filePath("console.log");
    Click(1025);
    const QByteArray log = Contents(fileAnswer);
    EXPECT_TRUE(log.contains("ZS password"));
    ExpectNoSecretIn(log);
}

}  // namespace
