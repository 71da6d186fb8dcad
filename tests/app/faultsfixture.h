#pragma once
// The whole window against a simulated modem that misbehaves, with what a fault may leave behind
// made visible: the console's red lines, the process's descriptors and threads, a port left open.
// The window and the simulator are built per test and torn down before the last count.
#include "app/cquillondlg.h"
#include "app/dialogseam.h"
#include "sim/modem_simulator.h"
#include "terminal/outputconsole.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace quillon {

using namespace std::chrono_literals;

// Open descriptors and running threads of this process.
struct ProcessResources {
    int fds = 0;
    int threads = 0;

    static ProcessResources Now()
    {
        const auto entries = [](const char* folder) {
            return int(QDir(QString::fromLatin1(folder)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size());
        };
        // Listing /proc/self/fd opens one descriptor of its own, in every count alike.
        return {entries("/proc/self/fd"), entries("/proc/self/task")};
    }
    // The descriptor this process holds on `path`, or -1.
    static int FdOn(const QString& path)
    {
        const QDir folder(QStringLiteral("/proc/self/fd"));
        for (const QString& name : folder.entryList(QDir::System | QDir::NoDotAndDotDot)) {
            if (QFileInfo(folder.filePath(name)).symLinkTarget() == path)
                return name.toInt();
        }
        return -1;
    }
    friend bool operator==(const ProcessResources&, const ProcessResources&) = default;
    friend std::ostream& operator<<(std::ostream& out, const ProcessResources& r)
    {
        return out << r.fds << " fds, " << r.threads << " threads";
    }
};

// Short protocol times, the firmware loader's knock and banner wait included.
constexpr ProtocolTimes kFaultTimes{800ms, 20ms, 10ms, 1000ms, 300ms, 50ms, 300ms};

class FaultsTest : public testing::Test {
protected:
    void SetUp() override
    {
        SetThreadLanguage(Language::English);
        SetMessageBoxAnswerer([this](const MessageBoxRequest& request) {
            boxes.push_back(request.text);
            return QMessageBox::Ok;
        });
        SetFileDialogAnswerer([](FileDialogKind, const FileDialogRequest&) { return QString(); });
        // Qt starts some of its threads and descriptors on first use: one opening and closing
        // before the count keeps them out of it.
        Build();
        Open();
        OpenClose();
        TearDownRig();
        before = Settled();
        Build();
        idle = Settled();
    }
    void TearDown() override
    {
        TearDownRig();
        const bool settled = QTest::qWaitFor([&] { return ProcessResources::Now() == before; }, 3000);
        const ProcessResources after = ProcessResources::Now();
        const auto figures = [](int was, int is) {
            return std::to_string(was) + " before, " + std::to_string(is) + " after";
        };
        RecordProperty("fds", figures(before.fds, after.fds));
        RecordProperty("threads", figures(before.threads, after.threads));
        EXPECT_TRUE(settled) << "left behind once the window and the modem are gone: " << after << " after, " << before
                             << " before";
        SetMessageBoxAnswerer({});
        SetFileDialogAnswerer({});
    }

    // A fresh window and modem; the window with other protocol times when given.
    void Build(ProtocolTimes windowTimes = kFaultTimes)
    {
        TearDownRig();
        modem = std::make_unique<sim::ModemSimulator>();
        window = std::make_unique<CQuillonDlg>(windowTimes);
        window->modem().SetLanguage(Language::English);
        times = windowTimes;
    }
    void TearDownRig()
    {
        window.reset();
        modem.reset();
    }
    // The counts once two looks in a row agree: a joined thread may linger in /proc a moment.
    static ProcessResources Settled()
    {
        ProcessResources last = ProcessResources::Now();
        for (int look = 0; look < 50; ++look) {
            QTest::qWait(20);
            const ProcessResources now = ProcessResources::Now();
            if (now == last)
                break;
            last = now;
        }
        return last;
    }

    template <typename T> T* Control(int id) { return qobject_cast<T*>(window->control(id)); }
    QString Console() { return Control<QPlainTextEdit>(1094)->toPlainText(); }
    int Count(const QString& text) { return int(Console().count(text)); }
    bool ConsoleHas(const QString& text, int count = 1, int timeoutMs = 8000)
    {
        return QTest::qWaitFor([&] { return Count(text) >= count; }, timeoutMs);
    }
    void Click(int id) { Control<QPushButton>(id)->click(); }
    QString PortPath() const { return QString::fromStdString(modem->portPath()); }
    void Open(const QString& path = {})
    {
        Control<QComboBox>(1003)->setEditText(path.isEmpty() ? PortPath() : path);
        Click(1006);
        ASSERT_TRUE(window->modem().PortIsOpen());
    }
    void OpenClose() { Click(1006); }
    bool Entered(int timeoutMs = 8000)
    {
        return QTest::qWaitFor([&] { return window->modem().Entered(); }, timeoutMs);
    }
    void EnterConfiguration()
    {
        Open();
        modem->powerOnAfter(100ms);
        ASSERT_TRUE(Entered());
        ASSERT_TRUE(ConsoleHas(LoadText(210), 7));
        modem->clearRecords();
    }
    bool Received(const std::string& command, int timeoutMs = 5000)
    {
        return QTest::qWaitFor(
            [&] {
                const auto commands = modem->receivedCommands();
                return std::find(commands.begin(), commands.end(), command) != commands.end();
            },
            timeoutMs);
    }

    // The console's lines in red, oldest first, without the indentation that time stamps bring.
    QStringList RedLines()
    {
        QStringList lines;
        const QTextDocument* document = Control<QPlainTextEdit>(1094)->document();
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            QString red;
            for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
                const QBrush brush = fragment.fragment().charFormat().foreground();
                if (brush.style() != Qt::NoBrush && brush.color() == OutputConsole::kAlertColour)
                    red += fragment.fragment().text();
            }
            if (!red.trimmed().isEmpty())
                lines << red.trimmed();
        }
        return lines;
    }
    // From here on, Alerts() holds the red lines that report a fault.
    void MarkConsole() { redBefore = int(RedLines().size()); }
    // Red lines since the mark, without those that every opening, closing and change of mode
    // writes in red, fault or not.
    QStringList Alerts()
    {
        QStringList alerts = RedLines().mid(redBefore);
        alerts.removeIf([](const QString& line) {
            return line.startsWith(LoadText(253)) || line.startsWith(LoadText(254)) ||
                   line.startsWith(LoadText(246)) || line.startsWith(LoadText(279));
        });
        return alerts;
    }
    // Waits as long as a command may still be waiting for its reply, so that a late line shows.
    void LetLateLinesCome() { QTest::qWait(int(times.replyTimeout.count()) + 300); }

    ProcessResources before;  // nothing of the test alive
    ProcessResources idle;    // a fresh window and modem, the port never opened
    ProtocolTimes times = kFaultTimes;
    std::vector<QString> boxes;
    int redBefore = 0;
    std::unique_ptr<sim::ModemSimulator> modem;
    std::unique_ptr<CQuillonDlg> window;
};

}  // namespace quillon
