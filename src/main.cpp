/*
 * Runs the program in the window's own exec() and returns 0 whatever that call gives back.
 */
#include "app/applicationidentity.h"
#include "app/cquillondlg.h"
#include "terminal/largeblocks.h"

#include <QApplication>

int main(int argc, char** argv)
{
    quillon::KeepLargeBlocksInHeap();
    QApplication app(argc, argv);
    quillon::SetApplicationIdentity();
    quillon::CQuillonDlg window;
    window.show();
    window.exec();
    return 0;
}
