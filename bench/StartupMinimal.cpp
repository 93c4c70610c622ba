// The smallest widget program: an empty 1024 x 700 window, for the start-up yardstick.
#include "bench/FirstFrame.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.resize(1024, 700);
    FirstFrame probe(&window);
    window.show();
    return application.exec();
}
