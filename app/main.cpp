#include "application.h"
#include "mainwindow.h"

int main(int, char** argv) {
    TApplication application(argv[0]);
    MainWindow window;
    application.CreateForm(window);
    window.show();
    return application.exec();
}
