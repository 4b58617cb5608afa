// The real Qt window in the current folder, timed by the processor time of its main thread, for
// bench/programs.sh: the start (FormCreate loads the newest year and proposes it whole), then
// three clicks on "Beregn Strivan" over that whole period. Boxes are answered at once and named.
// Run with QT_QPA_PLATFORM=offscreen. Prints one line:
//   load_ms=... click_ms=...,...,... result=<the volume's text>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <ctime>

#include "application.h"
#include "mainwindow.h"
#include "window_support.h"

using namespace strivan;

namespace {

double ThreadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

}  // namespace

int main(int, char** argv) {
    TApplication application(argv[0]);
    BoxWatcher watcher;
    MainWindow form;
    const double started = ThreadMilliseconds();
    application.CreateForm(form);
    const double load = ThreadMilliseconds() - started;
    form.show();

    QTimer::singleShot(0, &form, [&] {
        std::printf("load_ms=%.0f click_ms=", load);
        for (int click = 0; click < 3; ++click) {
            const double before = ThreadMilliseconds();
            QTest::mouseClick(form.Button1, Qt::LeftButton);
            std::printf("%s%.0f", click ? "," : "", ThreadMilliseconds() - before);
        }
        std::printf(" result=%s\n", form.Edit1->text().trimmed().toUtf8().constData());
        for (const SeenBox& box : watcher.boxes)
            std::fprintf(stderr, "window_year: a box said: %s\n", box.shown.toUtf8().constData());
        QApplication::quit();
    });
    return application.exec();
}
