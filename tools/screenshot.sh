#!/usr/bin/env bash
# Starts the program under Xvfb on the demo district's inflow (demo-data/Indløb, as ./run opens
# it), narrows the period to the current month, calculates, and saves a screenshot of the window:
#   tools/screenshot.sh [FILE]             the Qt window (default docs/screenshot.png)
#   tools/screenshot.sh --windows [FILE]   strivan.exe under Wine (default docs/screenshot-windows.png)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
source tools/setup.sh

windows=false
if [ "${1:-}" = --windows ]; then
    windows=true
    shift
fi

install_missing "${RUN_PACKAGES[@]}" xvfb xauth xdotool imagemagick

install_node
build build -DSTRIVAN_WITH_TESTS=OFF -DSTRIVAN_WITH_BENCH=OFF
[ -d demo-data/Indløb ] || build/tools/make_demo_data --district --out demo-data --years 3
if $windows; then
    install_missing "${WINDOWS_PACKAGES[@]}"
    install_node
    make_danish_locale
    build_windows build-windows -DSTRIVAN_WITH_TESTS=OFF
    program=("$root/tools/wine_run" "$root/build-windows/win32/strivan.exe")
    out=$(realpath -m "${1:-docs/screenshot-windows.png}")
else
    program=("$root/build/app/strivan")
    out=$(realpath -m "${1:-docs/screenshot.png}")
fi
mkdir -p "$(dirname "$out")"

display=:97
app=""
Xvfb "$display" -screen 0 1024x640x24 -nolisten tcp &
xvfb=$!
stop() {
    kill ${app:+"$app"} "$xvfb" 2>/dev/null || true
    if $windows; then tools/wine_run --stop; fi
}
trap stop EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

if $windows; then tools/wine_run --stop; fi  # Wine's desktop process starts on this display
(cd demo-data/Indløb && exec env LC_ALL=da_DK.UTF-8 "${program[@]}") &
app=$!
window=$(xdotool search --sync --onlyvisible --name "Beregn Strivan")
sleep 0.5

if $windows; then
    # Wine under a bare X server takes xdotool's keys but not its pointer (a button pressed by
    # Space is let go when Wine loses the pointer): from the result edit, two Shift+Tabs reach
    # StartTid, three Tabs reach the calculate button, and Enter presses it.
    xdotool mousemove --window "$window" 480 20
    for key in shift+Tab shift+Tab End shift+Home; do xdotool key "$key" && sleep 0.3; done
    xdotool type --delay 80 "01-$(date +%m-%y) 00:00"
    for key in Tab Tab Tab; do sleep 0.3 && xdotool key "$key"; done
    sleep 0.3 && xdotool key Return
else
    # Clicks at the centres of the controls, in client coordinates from the window's layout.
    xdotool mousemove --window "$window" $(build/tools/control_centre StartTid) click 1
    xdotool key End shift+Home
    xdotool type --delay 20 "01-$(date +%m-%y) 00:00"
    xdotool mousemove --window "$window" $(build/tools/control_centre Button1) click 1
    xdotool mousemove --window "$window" 480 20
fi
sleep 0.5
import -window "$window" "$out"
echo "Saved $out"
