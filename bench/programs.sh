#!/usr/bin/env bash
# The real programs against the floor of reading the same files, side by side in one run:
#   bench/programs.sh [BUILD-FOLDER]        (default: build; needs the tests and the benchmarks)
# On a generated year of one-minute samples (525,600 lines in 12 month files):
#   floor    cat FILES | wc -l: wall and processor time, best of RUNS (default 5)
#   report   strivan-report --year: wall time, best of RUNS, and peak memory
#   window   the Qt window's start (loading the newest year) plus a click over the whole year:
#            processor time of its main thread (bench/window_year), best of RUNS
# on eight such years as eight measuring points (strivan-report DIR1 ... DIR8 --balance):
#   points   the text report of all eight against cat of all their files | wc -l, and its peak
#            memory against their bytes
#   pages    one point's page against its text report, and three points' page against theirs
# and on one month file of LINES lines (default 5,000,000): the window's clicks and peak memory.
# Prints each figure and its ratio to the floor or to the bytes read.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
runs=${RUNS:-5}
lines=${LINES:-5000000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen LC_ALL=C

year=$(($(date +%Y) - 1))
"$build/tools/make_demo_data" --out "$work/year" --years 2 >/dev/null
rm -rf "$work/year/Data$((year + 1))"  # the window loads the newest year: this whole one
files=("$work/year/Data$year"/*.dat)
bytes=$(cat "${files[@]}" | wc -c)

# The least of two values.
least() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a < b) ? a : b }'; }
# Wall seconds, and processor seconds (user + system) of a command and its children, by bash's
# own clock, to the millisecond.
wall() {
    local TIMEFORMAT='%3R'
    { time "$@" >/dev/null 2>&1; } 2>&1
}
processor() {
    local TIMEFORMAT='%3U %3S'
    { time "$@" >/dev/null 2>&1; } 2>&1 | awk '{ print $1 + $2 }'
}
peak_kb() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }
window_ms() {  # load plus the first click, main thread
    (cd "$1" && LC_ALL=da_DK.UTF-8 "$build/bench/window_year" 2>/dev/null) |
        sed -n 's/^load_ms=\([0-9]*\) click_ms=\([0-9]*\),.*/\1 \2/p' | awk '{ print $1 + $2 }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

# Each figure the best of `runs`, taken in turns so that the floor and the programs meet the
# machine in the same moods.
floor() { sh -c 'cat "$@" | wc -l' sh "${files[@]}"; }
floor_wall="" floor_cpu="" report_wall="" window=""
for _ in $(seq "$runs"); do
    floor_wall=$(least "$(wall floor)" "$floor_wall")
    report_wall=$(least "$(wall "$build/report/strivan-report" "$work/year" --year "$year")" \
        "$report_wall")
    floor_cpu=$(least "$(processor floor)" "$floor_cpu")
    window=$(least "$(window_ms "$work/year")" "$window")
done
report_kb=$(peak_kb "$build/report/strivan-report" "$work/year" --year "$year")

echo "One year: ${#files[@]} files, $bytes bytes"
printf '  %-40s %8s s\n' "floor, cat | wc -l, wall" "$floor_wall"
printf '  %-40s %8s s\n' "floor, cat | wc -l, processor" "$floor_cpu"
printf '  %-40s %8s s   %sx the floor (target 2)\n' "report, wall" "$report_wall" \
    "$(ratio "$report_wall" "$floor_wall")"
printf '  %-40s %8s MiB %sx the bytes (target 1.5)\n' "report, peak memory" \
    "$(ratio "$report_kb" 1024)" "$(ratio $((report_kb * 1024)) "$bytes")"
printf '  %-40s %8s s   %sx the floor (target 1)\n' "window, load + click, main thread" \
    "$(awk -v ms="$window" 'BEGIN { printf "%.3f", ms / 1000 }')" "$(ratio "$window" "$(awk -v f="$floor_cpu" 'BEGIN { print f * 1000 }')")"

# Eight measuring points, each the same year under a name of its own (linked, not copied), with
# a balance of all of them.
points=()
for p in 1 2 3 4 5 6 7 8; do
    mkdir -p "$work/points/p$p"
    cp -rl "$work/year/Data$year" "$work/points/p$p/"
    points+=("$work/points/p$p")
done
all_files=("$work/points"/p*/"Data$year"/*.dat)
all_bytes=$(cat "${all_files[@]}" | wc -c)
balance="p1 - p2 - p3 - p4 - p5 - p6 - p7 - p8"
floor_points() { sh -c 'cat "$@" | wc -l' sh "${all_files[@]}"; }
points_report() { "$build/report/strivan-report" "${points[@]}" --year "$year" --balance "$balance"; }
points_floor="" points_wall=""
for _ in $(seq "$runs"); do
    points_floor=$(least "$(wall floor_points)" "$points_floor")
    points_wall=$(least "$(wall points_report)" "$points_wall")
done
points_kb=$(peak_kb "$build/report/strivan-report" "${points[@]}" --year "$year" --balance "$balance")
echo "Eight points: ${#all_files[@]} files, $all_bytes bytes"
printf '  %-40s %8s s\n' "floor, cat | wc -l, wall" "$points_floor"
printf '  %-40s %8s s   %sx the floor (target 1.5)\n' "report of eight points, wall" \
    "$points_wall" "$(ratio "$points_wall" "$points_floor")"
printf '  %-40s %8s MiB %sx the bytes (target 0.6)\n' "report of eight points, peak memory" \
    "$(ratio "$points_kb" 1024)" "$(ratio $((points_kb * 1024)) "$all_bytes")"

# Pages: one point's page against its text, and the page of three points against their text.
page_of() { "$build/report/strivan-report" "$@" --year "$year" --html "$work/page.html"; }
three=("${points[@]:0:3}")
one_text="" one_page="" three_text="" three_page=""
for _ in $(seq "$runs"); do
    one_text=$(least "$(wall "$build/report/strivan-report" "$work/year" --year "$year")" "$one_text")
    one_page=$(least "$(wall page_of "$work/year")" "$one_page")
    three_text=$(least "$(wall "$build/report/strivan-report" "${three[@]}" --year "$year" \
        --balance "p1 - p2 - p3")" "$three_text")
    three_page=$(least "$(wall page_of "${three[@]}" --balance "p1 - p2 - p3")" "$three_page")
done
echo "Pages"
printf '  %-40s %8s s   %sx its text, %s s (target 1.3)\n' "one point's page, wall" "$one_page" \
    "$(ratio "$one_page" "$one_text")" "$one_text"
printf '  %-40s %8s s   %sx their text, %s s (target 1.5)\n' "three points' page, wall" \
    "$three_page" "$(ratio "$three_page" "$three_text")" "$three_text"

"$build/tests/large_month" write "$work/month" "$lines" >/dev/null
sync  # the month's writing done before its clicks are timed
month_bytes=$(stat -c %s "$work/month/Data2025/RYX2501m.dat")
clicks=$( (cd "$work/month" && LC_ALL=da_DK.UTF-8 "$build/bench/window_year" 2>/dev/null) | sed -n 's/.*click_ms=\([0-9,]*\).*/\1/p')
month_kb=$( (cd "$work/month" && LC_ALL=da_DK.UTF-8 /usr/bin/time -f %M "$build/bench/window_year" 2>&1 >/dev/null) | tail -1)
echo "One month file: $lines lines, $month_bytes bytes"
printf '  %-40s %8s ms (target 200 each)\n' "window, clicks, main thread" "$clicks"
printf '  %-40s %8s MiB %sx the bytes (target 1.3)\n' "window, peak memory" \
    "$(ratio "$month_kb" 1024)" "$(ratio $((month_kb * 1024)) "$month_bytes")"
