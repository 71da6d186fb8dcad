#include "app/cquillondlg.h"
#include "terminal/largeblocks.h"

#include <QApplication>

int main(int argc, char** argv)
{
    quillon::KeepLargeBlocksInHeap();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quillon"));
    QApplication::setApplicationName(QStringLiteral("Quillon"));
    QApplication::setDesktopFileName(QStringLiteral("quillon"));
    quillon::CQuillonDlg window;
    window.show();
    window.exec();
    return 0;
}
