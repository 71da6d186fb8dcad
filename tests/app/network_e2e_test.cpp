// The whole window on a modem behind a real port server (ser2net): a URL typed into the port box
// is opened, the settings are read and the query buttons answered through it, and a server that
// goes away closes the port as an unplug does.
#include "app/simwindowfixture.h"
#include "control/networknoticetext.h"
#include "resources/loadtext.h"
#include "support/portserver.h"

#include <QPlainTextEdit>

namespace quillon {
namespace {

class NetworkEndToEnd : public SimWindowTest {
protected:
    void SetUp() override
    {
        SimWindowTest::SetUp();
        ASSERT_TRUE(server.Problem().isEmpty()) << server.Problem().toStdString();
        Open(server.Url(0));
        modem.powerOnAfter(200ms);
        ASSERT_TRUE(Entered());
        ASSERT_TRUE(ConsoleHas("...success", 7));
        modem.clearRecords();
    }
    QString Server() const { return QStringLiteral("127.0.0.1:%1").arg(server.Port(0)); }

    test::PortServer server{{{modem.portPath()}}};
};

TEST_F(NetworkEndToEnd, TheWindowWorksTheModemThroughThePortServer)
{
    EXPECT_EQ(Count(NetworkNoticeText(NetworkNotice::NotEncrypted, Server())), 1);
    EXPECT_TRUE(ConsoleHas(NetworkNoticeText(NetworkNotice::NoModemControl, Server())));
    Click(1028);  // AutoDetect
    ASSERT_TRUE(ConsoleHas("...success", 11));
    EXPECT_EQ(Commands(), (std::vector<std::string>{"ATI", "AT+CPIN?", "AT+CSQ", "AT+CGATT?"}));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(NetworkEndToEnd, AServerThatGoesAwayClosesThePortWithOneLine)
{
    server.Stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->modem().PortIsOpen(); }, 5000));
    ASSERT_TRUE(ConsoleHas(LoadText(203)));
    QTest::qWait(300);
    EXPECT_EQ(Count(LoadText(203)), 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("the server %1 closed the connection").arg(Server())))
        << boxes[0].toStdString();
}

}  // namespace
}  // namespace quillon
