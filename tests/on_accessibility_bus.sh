#!/usr/bin/env bash
# Runs a Qt window test as a screen reader meets the window: on a session bus of its own, with the
# accessibility bus started on it, on a virtual display (Qt's AT-SPI bridge comes with its X11
# platform), the bridge on as when a screen reader runs. Every process of the run ends with it.
#
# Usage: on_accessibility_bus.sh PROGRAM [ARGUMENT...]
set -euo pipefail
# Qt's X11 platform has libxkbcommon-x11 call strndup with a length beyond strings that end in a
# NUL before it: AddressSanitizer's strict string checks (./test's) report that as a read past the
# buffer, in a system library. Its other checks stay on.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}strict_string_checks=0"
exec dbus-run-session -- bash -c '
    set -euo pipefail
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        >/dev/null
    exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" \
        env QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@"' bash "$@"
