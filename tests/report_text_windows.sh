#!/usr/bin/env bash
# The text report of strivan-report.exe under Wine against the Linux program's, in the time zone
# of an operator's PC and in UTC:
#   report_text_windows.sh STRIVAN-REPORT.EXE LINUX-BUILD-FOLDER SOURCE-FOLDER
# Loggers that follow summer time and that keep standard time, by hour over the nights the clocks
# change, give the same figures, coverage, gaps and findings; only the path separator and the
# zone's name differ. Then two measuring points by day, one of them in a folder with a Danish
# letter, with their balance and CSV: the names come out right in both. Between them, both
# loggers by day with their balance: nothing, in real time and at night.
set -euo pipefail
report_exe=$1
linux_build=$2
source=$3
source "$(dirname "$0")/support/test_prologue.sh"
wine_run=$source/tools/wine_run
cd "$scratch"

# A sample of 1 L/s every ten minutes over the real hours around each change of 2020 (UTC), as
# a logger's clock in the zone ZONE stamps it.
logger() {
    local zone=$1 folder=$2
    mkdir -p "$folder/Data2020"
    for month in 03 10; do
        local start
        case $month in
            03) start=$(date -u -d "2020-03-28 23:00" +%s) ;;
            10) start=$(date -u -d "2020-10-24 22:00" +%s) ;;
        esac
        for step in $(seq 0 35); do echo "@$((start + step * 600))"; done |
            TZ=$zone date -f - +"01 00001 %d-%m-%y %H:%M  1.000 L/s"$'\r' \
                >"$folder/Data2020/RYX20${month}m.dat"
    done
}
logger Europe/Copenhagen follows
logger Etc/GMT-1 standard  # UTC+01:00 all year

for folder in follows standard; do
    for zone in Europe/Copenhagen UTC; do
        for period in "29-03-20|29-03-20 06:00" "25-10-20|25-10-20 04:00"; do
            from=${period%|*} to=${period#*|}
            TZ=$zone "$linux_build/report/strivan-report" "$folder" --from "$from" --to "$to" \
                --by hour >linux.txt || fail "exit $? from the Linux program"
            TZ=$zone "$wine_run" "$report_exe" "$folder" --from "$from" --to "$to" --by hour \
                2>&1 | tr -d '\r' | tr '\\' / >windows.txt || fail "exit $? from strivan-report.exe"
            # The systems name the zone each in its own way ("Romance Standard Time").
            sed -i -E '2s/^(Time zone |Tidszone )[^(]*/\1/' linux.txt windows.txt
            diff -u linux.txt windows.txt >diff.txt ||
                fail "$folder in $zone from $from: $(cat diff.txt)"
        done
    done
done
# The comparison saw each logger's clock as it is: it follows the zone, or keeps its time.
LC_ALL=C TZ=Europe/Copenhagen "$linux_build/report/strivan-report" follows --from 29-03-20 \
    --to "29-03-20 06:00" --by hour | grep -q "summer time begins" || fail "follows: no change"
LC_ALL=C TZ=Europe/Copenhagen "$linux_build/report/strivan-report" standard --from 29-03-20 \
    --to "29-03-20 06:00" --by hour | grep -q "the logger's clock keeps one time" ||
    fail "standard: not told"

# Both loggers side by side on the days of the changes, by day with their balance and night
# flows: each stands on the real timeline through its own clock, so the same water through both
# gives a balance of nothing in real time and at night, on Linux and Windows alike.
for day in 29-03-20 25-10-20; do
    for system in linux windows; do
        run=("$linux_build/report/strivan-report")
        [ $system = windows ] && run=("$wine_run" "$report_exe")
        TZ=Europe/Copenhagen "${run[@]}" follows standard --balance "follows - standard" \
            --from $day --to $day --by day --csv - 2>&1 | tr -d '\r' >$system-clocks.csv ||
            fail "exit $? from the $system program on both clocks"
    done
    diff -u linux-clocks.csv windows-clocks.csv >diff.txt || fail "both clocks $day: $(cat diff.txt)"
    # In "," and "." whatever the regional settings.
    sed -E '/;/{s/,/./g;s/;/,/g}' linux-clocks.csv >clocks.csv
    grep -qE "^bucket,[^,]*,[^,]*,72,[^,]*,0\.000,([^,]*,){3}0\.000,follows - standard,0\.000," \
        clocks.csv || fail "both clocks $day: the balance is not nothing: $(cat clocks.csv)"
done

# Two measuring points, one of whose folders has a Danish letter, with their balance and the CSV:
# the program reads its arguments in the system's code page (Windows-1252 on a Danish PC), and
# its CSV and its text to a file are UTF-8 as on Linux, byte for byte.
points() {
    local folder=$1 flow=$2
    local start
    start=$(date -u -d "2025-03-01 00:00" +%s)
    mkdir -p "$folder/Data2025"
    # Three days every ten minutes at one flow.
    for step in $(seq 0 431); do echo "@$((start + step * 600))"; done |
        TZ=UTC date -f - +"01 00001 %d-%m-%y %H:%M  $flow L/s"$'\r' >"$folder/Data2025/RYX2503m.dat"
}
points Nord 2.000
points Søndre 0.500
for system in linux windows; do
    run=("$linux_build/report/strivan-report")
    [ $system = windows ] && run=("$wine_run" "$report_exe")
    TZ=UTC "${run[@]}" Nord Søndre --balance "Nord - Søndre" --from 01-03-25 --to 02-03-25 \
        --by day --csv $system.csv 2>&1 | tr -d '\r' | tr '\\' / >$system.txt ||
        fail "exit $? from the $system program on the points"
done
grep -q $'\r$' windows.csv || fail "the Windows CSV has no CRLF line ends"
cmp linux.csv windows.csv >/dev/null ||
    fail "points' CSV: $(diff -u <(cat -A linux.csv) <(cat -A windows.csv))"
grep -q "^bucket[,;]2025-03-01 00:00[,;].*[,;]Nord - Søndre[,;]" windows.csv ||
    fail "no balance in the CSV"
sed -i -E 's/^(Time zone |Tidszone )[^(]*/\1/' linux.txt windows.txt
diff -u linux.txt windows.txt >diff.txt || fail "points' text: $(cat diff.txt)"
grep -qE "Søndre (night|nat) L/s" windows.txt || fail "no night flow of Søndre in the text"

# On a console the text is shown in the console's own characters: through a terminal, which
# Wine makes the program's console, the names and the Danish words arrive whole.
script -qec "TZ=UTC \"$wine_run\" \"$report_exe\" Nord Søndre --from 01-03-25 --to 02-03-25 --by day" \
    /dev/null </dev/null | tr -d '\r' >console.txt || fail "exit $? on a console: $(cat console.txt)"
grep -q "Søndre" console.txt || fail "the console shows no Søndre: $(head -3 console.txt | od -c | head)"
iconv -f UTF-8 -t UTF-8 console.txt >/dev/null || fail "the console shows bytes that are no text"
