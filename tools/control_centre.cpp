// Prints the centre of a control of the main window in client coordinates, "X Y", from the
// window's layout table: control_centre NAME. tools/screenshot.sh clicks there.

#include <cstdio>
#include <stdexcept>

#include "window_layout.h"

using namespace strivan;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: control_centre NAME\n");
        return 2;
    }
    try {
        const ControlLayout& control = ControlNamed(argv[1]);
        std::printf("%d %d\n", control.Left + control.Width / 2, control.Top + control.Height / 2);
        return 0;
    } catch (const std::out_of_range&) {
        std::fprintf(stderr, "control_centre: no control %s in the layout\n", argv[1]);
        return 1;
    }
}
