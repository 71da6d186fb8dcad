#include "app/applicationidentity.h"
#include "app/cquillondlg.h"
#include "app/programinfooptions.h"
#include "terminal/largeblocks.h"

#include <QApplication>

int main(int argc, char** argv)
{
    if (const auto status = quillon::AnswerProgramInfoOptions(argc, argv))
        return *status;
    quillon::KeepLargeBlocksInHeap();
    QApplication app(argc, argv);
    quillon::SetApplicationIdentity();
    quillon::CQuillonDlg window;
    window.show();
    window.exec();
    return 0;
}
