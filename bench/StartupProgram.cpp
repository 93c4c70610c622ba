// The program's own start, over the content folder given as the argument, up to its first frame.
#include "app/ApplicationTitle.h"
#include "app/BuiltInPictures.h"
#include "app/ExceptionDisplay.h"
#include "app/MainWindow.h"
#include "app/modes/StartupSoundHold.h"
#include "bench/FirstFrame.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    if (argc < 2)
        return 2;
    int toolkitArgc = 1;
    QApplication application(toolkitArgc, argv);
    StartupSoundHold soundHold;
    QGuiApplication::setApplicationDisplayName(
        applicationTitle(QCoreApplication::applicationFilePath()));
    QApplication::setWindowIcon(programIcon());

    TFrmMain FrmMain(argv[1]);
    FirstFrame probe(&FrmMain);
    soundHold.releaseAfterFirstFrame(FrmMain);
    runGuarded([&] { FrmMain.FormCreate(); });
    FrmMain.showAtStart();
    application.exec();
    soundHold.release();
    return 0;
}
