#pragma once
// A main window under the offscreen platform with every box and file dialog answered by the test,
// and remembered choices kept in a folder of its own.
#include "app/cquillondlg.h"
#include "app/dialogseam.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

namespace quillon::test {

// Constructed before the window, so that the window already reads and writes the test's folder.
class IsolatedSettings {
public:
    IsolatedSettings() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path()); }

private:
    QTemporaryDir folder;
};

class WindowTest : public IsolatedSettings, public testing::Test {
protected:
    void SetUp() override
    {
        SetThreadLanguage(Language::English);
        SetMessageBoxAnswerer([this](const MessageBoxRequest& request) {
            boxes.push_back(request);
            return boxAnswer;
        });
    }
    void TearDown() override
    {
        SetMessageBoxAnswerer({});
        SetFileDialogAnswerer({});
    }

    template <typename T> T* Control(int id) { return qobject_cast<T*>(window.control(id)); }
    QString Console() { return Control<QPlainTextEdit>(1094)->toPlainText(); }
    void Open(const QString& path)
    {
        Control<QComboBox>(1003)->setEditText(path);
        Control<QPushButton>(1006)->click();
    }
    // Communication mode sends nothing by itself, so the device side sees only what a test sends.
    void EnterCommunicationMode() { Control<QRadioButton>(1001)->click(); }

    std::vector<MessageBoxRequest> boxes;
    QMessageBox::StandardButton boxAnswer = QMessageBox::Ok;
    CQuillonDlg window{ShortTimes()};

private:
    static ProtocolTimes ShortTimes()
    {
        using std::chrono::milliseconds;
        return ProtocolTimes{milliseconds(300), milliseconds(20), milliseconds(10), milliseconds(200)};
    }
};

}  // namespace quillon::test
