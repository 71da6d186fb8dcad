#pragma once
// The About box: the application's icon, its name and OK. Its texts are not translated.
#include <QDialog>
#include <QIcon>

namespace quillon {

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};

// The application's icon, compiled into the program.
QIcon ApplicationIcon();

}  // namespace quillon
