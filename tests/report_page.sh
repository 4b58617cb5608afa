#!/usr/bin/env bash
# The report's page as an operator gets it:
#   report_page.sh STRIVAN-REPORT MAKE-DEMO-DATA PAGE-TEST-FOLDER
# Pages of a year of demo data (Danish and English), of one month, of hostile data and of a
# district of three points are driven in headless Chromium by page_test.mjs; the month prints
# on A4. Started from the desktop (--desktop), the program opens the newest year's page from the
# user's runtime folder, or a page that says why there is none.
set -euo pipefail
report=$1
make_demo_data=$2
page_test=$3
source "$(dirname "$0")/support/test_prologue.sh"

year=$(($(date +%Y) - 1))
yy=$(printf %02d $((year % 100)))
"$make_demo_data" --out "$scratch/data" --years 2 >/dev/null
cd "$scratch"
export LC_ALL=da_DK.UTF-8
"$report" data --year "$year" --html da.html >/dev/null || fail "exit $? making the page"
for by in month day hour; do
    "$report" data --year "$year" --by "$by" --csv "$by.csv" >/dev/null
done
LC_ALL=C.UTF-8 "$report" data --year "$year" --html en.html >/dev/null
"$report" data --from "01-03-$yy" --to "31-03-$yy 23:59" --html march.html >/dev/null
size=$(stat -c %s da.html)
echo "the year's page: $size bytes"
[ "$size" -lt 5000000 ] || fail "the year's page takes $size bytes"

# A folder and lines that hold markup, and a line in the logger's Windows-1252.
hostile='evil<script>alert(1)</script>'
mkdir -p "$hostile/Data2025"
{
    printf '01 00001 01-01-25 00:00  0.837 L/s\r\n'
    printf "<script>alert('line')</script>\r\n"
    printf '01 00002 01-01-25 00:01  0.803 L/s\r\n'
    printf '</table><img src=x onerror=alert(2)>\r\n'
    printf '\346\370\345\r\n'
    printf '01 00003 01-01-25 00:02 1.5e-7 L/s\r\n'
} >"$hostile/Data2025/RYX2501m.dat"
"$report" "$hostile" --year 2025 --html hostile.html >/dev/null || fail "exit $? on hostile data"

# A district of three points, one of them under a name that holds markup, side by side with
# their balance; the CSV by day holds the figures that its tables must show.
"$make_demo_data" --district --out "$scratch/district" --years 2 >/dev/null
marked='Nord<img src=y onerror=alert(3)>'
ln -s "$scratch/district/Nord" "$marked"
points=(district/Indløb "$marked" district/Søndre)
balance="Indløb - $marked - Søndre"
"$report" "${points[@]}" --balance "$balance" --year "$year" --html district.html >/dev/null ||
    fail "exit $? making the page of three points"
"$report" "${points[@]}" --balance "$balance" --year "$year" --by day --csv district-day.csv \
    >/dev/null
"$report" "${points[@]}" --balance "$balance" --year "$year" --csv district-month.csv >/dev/null

node "$page_test" "$scratch" || fail "the page in Chromium"

# The month prints on A4 pages: the total, the chart and the table by day.
pages=$(pdfinfo march.pdf | sed -n 's/^Pages: *//p')
[ "$pages" -ge 1 ] && [ "$pages" -le 3 ] || fail "the month prints on $pages pages"
pdftotext -layout march.pdf march.txt
grep -q "Operatørens tal for perioden" march.txt || fail "the printed month has no total"
grep -q "31-03-$year" march.txt || fail "the printed month has no row for its last day"
[ -z "${STRIVAN_KEEP_PDF:-}" ] || pdftoppm -r 60 -png march.pdf "$STRIVAN_KEEP_PDF"

# Started from the desktop: --desktop and no terminal. The browser is a stand-in that notes what
# it was asked to open; the report waits for it.
mkdir -p bin tmp
mkdir -m 700 run
printf '#!/bin/sh\necho "$@" >>"%s/opened"\n' "$scratch" >bin/xdg-open
chmod +x bin/xdg-open
(cd data && PATH="$scratch/bin:$PATH" XDG_RUNTIME_DIR="$scratch/run" "$report" --desktop \
    </dev/null >/dev/null 2>&1) || fail "exit $? started from the desktop"
opened=$(cat opened)
[ "$opened" = "$scratch/run/strivan-rapport-$(date +%Y).html" ] || fail "opened \"$opened\""
grep -q 'Strivan-rapport' "$opened" || fail "the opened page is no report"
[ -z "$(find data -newer da.html -type f)" ] || fail "a file was written in the data folder"
# Without data the page says so.
rm opened
(cd tmp && PATH="$scratch/bin:$PATH" XDG_RUNTIME_DIR="$scratch/run" "$report" --desktop \
    </dev/null >/dev/null 2>&1) || fail "exit $? started from the desktop in an empty folder"
grep -q 'ingen årsmappe Data' "$(cat opened)" || fail "the page of an empty folder says nothing"
