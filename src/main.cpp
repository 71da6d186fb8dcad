#include "app/cquillondlg.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    quillon::CQuillonDlg window;
    window.show();
    return app.exec();
}
