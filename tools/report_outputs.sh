#!/usr/bin/env bash
# Every output of strivan-report on fixed data at a fixed moment, into one folder, so that two
# builds can be compared byte for byte (diff -r):
#   tools/report_outputs.sh BUILD-FOLDER OUT-FOLDER
# The data are made by BUILD-FOLDER's make_demo_data for a fixed today: the demo district of three
# years and the clean logger of two, in one fixed folder (the page names it). The programs run
# under faketime at a fixed moment, the clock stopped there, so that "now" and the page's "made"
# time are the same in every run, however long a run takes; TZ and the locale are fixed too.
# Prints one line per output; the exit status of each run is kept beside its output.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/setup.sh
install_missing faketime
make_danish_locale

build=$(cd "$1" && pwd)
out=$2
mkdir -p "$out"
out=$(cd "$out" && pwd)
today=2026-12-17
moment="$today 12:00:00"
data=${TMPDIR:-/tmp}/strivan-report-outputs
rm -rf "$data"
mkdir -p "$data"
trap 'rm -rf "$data"' EXIT

"$build/tools/make_demo_data" --district --out "$data/district" --years 3 --today "$today" >/dev/null
"$build/tools/make_demo_data" --out "$data/clean" --years 2 --today "$today" >/dev/null

# run NAME LOCALE ARGUMENTS...: the report on ARGUMENTS in the data folder, its standard output
# into NAME.out, its standard error into NAME.err and its exit status into NAME.status; the
# files it writes are named by the arguments, inside OUT-FOLDER.
run() {
    local name=$1 locale=$2
    shift 2
    local status=0
    (cd "$data" && TZ=Europe/Copenhagen LC_ALL=$locale faketime -f "$moment" \
        "$build/report/strivan-report" "$@" >"$out/$name.out" 2>"$out/$name.err") || status=$?
    echo "$status" >"$out/$name.status"
    echo "$name: exit $status"
}

points=(district/Indløb district/Nord district/Søndre)
for point in "${points[@]}" clean; do
    name=${point//\//-}
    for by in hour day month; do
        period=(--year 2026)
        [ "$by" = hour ] && period=(--from 2026-10-20 --to 2026-11-05)
        run "$name-$by" C "$point" "${period[@]}" --by "$by" --csv "$out/$name-$by.csv"
        run "$name-$by-da" da_DK.UTF-8 "$point" "${period[@]}" --by "$by" \
            --csv "$out/$name-$by-da.csv"
    done
    run "$name-page" C "$point" --year 2026 --html "$out/$name-page.html"
    run "$name-page-da" da_DK.UTF-8 "$point" --from 2026-03-01 --to 2026-04-30 \
        --html "$out/$name-page-da.html"
    run "$name-chart" C "$point" --from 2026-10-01 --to 2026-11-30 --by day \
        --chart "$out/$name-chart.svg"
    run "$name-years" C "$point" --from 2024-06-01 --to 2026-02-28 --by month
    run "$name-zone" C "$point" --year 2026 --time-zone Europe/Copenhagen --logger-clock keeps
    run "$name-utc" C "$point" --year 2025 --time-zone UTC --max-gap 20
    run "$name-codes" C "$point" --year 2026 --error-code -9.999 --error-code 0
done

balance="Indløb - Nord - Søndre"
district=(district/Indløb district/Nord district/Søndre --balance "$balance")
for by in day month; do
    run "district-$by" C "${district[@]}" --year 2026 --by "$by" --csv "$out/district-$by.csv"
    run "district-$by-da" da_DK.UTF-8 "${district[@]}" --year 2026 --by "$by" \
        --csv "$out/district-$by-da.csv"
done
run "district-night" C "${district[@]}" --from 2026-11-01 --to 2026-12-17 --by day \
    --night 01:00-05:00
run "district-page" C "${district[@]}" --year 2026 --by day --html "$out/district-page.html"
run "district-page-da" da_DK.UTF-8 "${district[@]}" --from 2026-10-01 --to 2026-12-17 \
    --html "$out/district-page-da.html"
run "district-points" C district/Indløb district/Nord --year 2025 --by month

# What the command line refuses, and a period without data.
run usage-by C clean --by week
run usage-balance C "${district[@]:0:3}" --balance "Indløb - Nowhere"
run no-data C clean --from 2010-01-01 --to 2010-02-01
run no-folder C nosuch
run help C --help
