#!/usr/bin/env bash
# The Windows zip: windows_zip_test.sh BUILD-FOLDER SOURCE-FOLDER
# Builds strivan-<version>-windows.zip with CPack, checks what it holds and its README.txt
# (Windows-1252, CR LF), and runs strivan-report.exe from the unpacked zip under Wine: --help, a
# CSV written over an earlier one, and an output onto a data file refused.
set -euo pipefail
build=$1
source=$2
source "$(dirname "$0")/support/test_prologue.sh"

(cd "$build" && cpack -B "$scratch/out" >/dev/null) || fail "cpack"
zip=$(ls "$scratch"/out/strivan-*-windows.zip)
mkdir "$scratch/unpacked"
(cd "$scratch/unpacked" && unzip -q "$zip")
files=$(cd "$scratch/unpacked" && ls | LC_ALL=C sort | tr '\n' ' ')
[ "$files" = "LICENSE-uPlot.txt README.txt strivan-report.exe strivan.exe " ] || fail "the zip holds: $files"

readme="$scratch/unpacked/README.txt"
[ "$(grep -c $'\r$' "$readme")" -eq "$(wc -l <"$readme")" ] || fail "README.txt: not CR LF"
grep -q $'m\xe6ngde' "$readme" || fail "README.txt: no Windows-1252 Danish"
! iconv -f UTF-8 -t UTF-8 "$readme" >/dev/null 2>&1 || fail "README.txt is UTF-8"

help=$("$source/tools/wine_run" "$scratch/unpacked/strivan-report.exe" --help | tr -d '\r')
grep -q '^Example: ' <<<"$help" || fail "strivan-report.exe --help"
# README.txt quotes --help whole, from the same table of lines, and names every option that the
# program offers: the two cannot drift apart.
[[ "$(tr -d '\r' <"$readme")" == *"$help"* ]] || fail "README.txt does not quote --help"
for option in $(grep -o -e '--[a-z][a-z-]*' <<<"$help" | sort -u); do
    grep -q -e "$option" "$readme" || fail "README.txt does not name $option"
done
# The Windows build draws no chart pictures and knows only the system's time zone.
! grep -q -e '--chart' -e '--time-zone' <<<"$help" || fail "--help offers what Windows lacks"
mkdir -p "$scratch/site/Data2020"
for day in 01 02 03; do printf '01 00001 %s-03-20 00:00  1.000 L/s\r\n' "$day"; done \
    >"$scratch/site/Data2020/RYX2003m.dat"
cp "$scratch/site/Data2020/RYX2003m.dat" "$scratch/kept.dat"
echo "an earlier file" >"$scratch/site/out.csv"
cd "$scratch/site"
for by in month day; do
    "$source/tools/wine_run" "$scratch/unpacked/strivan-report.exe" --year 2020 --by "$by" \
        --csv out.csv >/dev/null || fail "strivan-report.exe --csv, by $by"
done
[ "$(grep -c '^bucket' out.csv)" -eq 366 ] || fail "the CSV was not replaced: $(head -2 out.csv)"
status=0
"$source/tools/wine_run" "$scratch/unpacked/strivan-report.exe" --year 2020 \
    --csv 'Data2020\RYX2003m.dat' >/dev/null 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "an output onto a data file gave exit $status"
cmp -s Data2020/RYX2003m.dat "$scratch/kept.dat" || fail "the data file was changed"
echo "windows zip: ok ($(basename "$zip"))"
