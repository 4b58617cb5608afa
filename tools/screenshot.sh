#!/usr/bin/env bash
# Starts the program under Xvfb on the demo data folder, narrows the period to the current month,
# calculates, and saves a screenshot of the window (default docs/screenshot.png).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
source tools/setup.sh

install_missing "${RUN_PACKAGES[@]}" xvfb xauth xdotool imagemagick
build build -DSTRIVAN_WITH_TESTS=OFF -DSTRIVAN_WITH_BENCH=OFF
[ -d demo-data ] || build/tools/make_demo_data --out demo-data --years 3
out=$(realpath -m "${1:-docs/screenshot.png}")
mkdir -p "$(dirname "$out")"

display=:97
app=""
Xvfb "$display" -screen 0 1024x640x24 -nolisten tcp &
xvfb=$!
trap 'kill ${app:+"$app"} "$xvfb" 2>/dev/null || true' EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

(cd demo-data && exec env LC_ALL=da_DK.UTF-8 "$root/build/app/strivan") &
app=$!
window=$(xdotool search --sync --onlyvisible --name "Beregn Strivan")
sleep 0.5

# Client coordinates of the controls: StartTid at (161, 65), Button1 at (24, 176).
xdotool mousemove --window "$window" 200 75 click 1
xdotool key ctrl+a
xdotool type --delay 20 "01-$(date +%m-%y) 00:00"
xdotool mousemove --window "$window" 80 188 click 1
xdotool mousemove --window "$window" 480 20
sleep 0.5
import -window "$window" "$out"
echo "Saved $out"
