#pragma once
// The whole window against the project's simulated modem on a pseudo-terminal.
#include "app/cquillondlg.h"
#include "app/dialogseam.h"
#include "sim/modem_simulator.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quillon {

using namespace std::chrono_literals;

// The simulated modem prints "MGSM INIT" 300 ms after "CONFIGURE PROGRAM"; the tool waits longer.
constexpr ProtocolTimes kFast{1500ms, 20ms, 10ms, 1000ms, 300ms};

class SimWindowTest : public testing::Test {
protected:
    explicit SimWindowTest(ProtocolTimes times = kFast) : times(times) {}

    void SetUp() override
    {
        SetThreadLanguage(Language::English);
        SetMessageBoxAnswerer([this](const MessageBoxRequest& request) {
            boxes.push_back(request.text);
            return boxAnswer;
        });
        SetFileDialogAnswerer([this](FileDialogKind, const FileDialogRequest& request) {
            fileRequests.push_back(request);
            return fileAnswer;
        });
        window = std::make_unique<CQuillonDlg>(times);
        window->modem().SetLanguage(Language::English);
    }
    void TearDown() override
    {
        window.reset();
        SetMessageBoxAnswerer({});
        SetFileDialogAnswerer({});
    }

    template <typename T> T* Control(int id) { return qobject_cast<T*>(window->control(id)); }
    QString Console() { return Control<QPlainTextEdit>(1094)->toPlainText(); }
    int Count(const QString& text) { return int(Console().count(text)); }
    bool ConsoleHas(const QString& text, int count = 1, int timeoutMs = 8000)
    {
        return QTest::qWaitFor([&] { return Count(text) >= count; }, timeoutMs);
    }
    // The simulated modem's port unless another path is given.
    void Open(const QString& path = {})
    {
        Control<QComboBox>(1003)->setEditText(path.isEmpty() ? QString::fromStdString(modem.portPath()) : path);
        Control<QPushButton>(1006)->click();
        ASSERT_TRUE(window->modem().PortIsOpen());
    }
    void OpenClose() { Control<QPushButton>(1006)->click(); }
    bool Entered(int timeoutMs = 8000)
    {
        return QTest::qWaitFor([&] { return window->modem().Entered(); }, timeoutMs);
    }
    // Opens, powers the modem on and waits until its settings are read and the initial queries ran;
    // the modem's records start empty afterwards.
    void EnterConfiguration()
    {
        Open();
        modem.powerOnAfter(200ms);
        ASSERT_TRUE(Entered());
        ASSERT_TRUE(ConsoleHas("...success", 7));
        modem.clearRecords();
    }
    void Click(int id) { Control<QPushButton>(id)->click(); }
    // AT commands the modem received, from "AT" on.
    std::vector<std::string> Commands() { return modem.receivedCommands(); }

    const ProtocolTimes times;
    sim::ModemSimulator modem;
    std::vector<QString> boxes;
    QMessageBox::StandardButton boxAnswer = QMessageBox::Ok;  // what every message box answers
    QString fileAnswer;  // what every file dialog answers; empty: cancelled
    std::vector<FileDialogRequest> fileRequests;
    std::unique_ptr<CQuillonDlg> window;
};

}  // namespace quillon
