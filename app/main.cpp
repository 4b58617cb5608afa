/*
 * Creates the application before its window, then runs the creation handler and event loop.
 */
#include "application.h"
#include "mainwindow.h"

using namespace strivan;

int main(int, char** argv) {
    TApplication application(argv[0]);
    MainWindow window;
    application.CreateForm(window);
    window.show();
    return application.exec();
}
