#pragma once
// A main window under the offscreen platform with every box and file dialog answered by the test.
#include "app/cquillondlg.h"
#include "app/dialogseam.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <vector>

namespace quillon::test {

// Answers every message box from the moment it is built, so that a box the window shows while it
// is being constructed never waits for a person.
class AnsweredBoxes {
public:
    AnsweredBoxes()
    {
        SetMessageBoxAnswerer([this](const MessageBoxRequest& request) {
            boxes.push_back(request);
            return boxAnswer;
        });
    }
    ~AnsweredBoxes()
    {
        SetMessageBoxAnswerer({});
        SetFileDialogAnswerer({});
    }

    std::vector<MessageBoxRequest> boxes;
    QMessageBox::StandardButton boxAnswer = QMessageBox::Ok;
};

class WindowTest : public AnsweredBoxes, public testing::Test {
protected:
    void SetUp() override { SetThreadLanguage(Language::English); }

    template <typename T> T* Control(int id) { return qobject_cast<T*>(window.control(id)); }
    QString Console() { return Control<QPlainTextEdit>(1094)->toPlainText(); }
    void Open(const QString& path)
    {
        Control<QComboBox>(1003)->setEditText(path);
        Control<QPushButton>(1006)->click();
    }
    // Communication mode sends nothing by itself, so the device side sees only what a test sends.
    void EnterCommunicationMode() { Control<QRadioButton>(1001)->click(); }

    CQuillonDlg window{ShortTimes()};

private:
    static ProtocolTimes ShortTimes()
    {
        using std::chrono::milliseconds;
        return ProtocolTimes{milliseconds(300), milliseconds(20), milliseconds(10), milliseconds(200)};
    }
};

}  // namespace quillon::test
