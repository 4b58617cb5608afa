#!/usr/bin/env bash
# strivan-report as a user runs it: report_program.sh STRIVAN-REPORT MAKE-DEMO-DATA
# Exit 0 with a table, CSV and a chart on demo data; 2 with one line and a pointer to --help for a
# bad command line or an output onto the data; 1 with plain words when no data can be read; 3 when an
# output cannot be written, the earlier file kept whole. Only the named files are written.
set -euo pipefail
report=$1
make_demo_data=$2
source "$(dirname "$0")/support/test_prologue.sh"

# The first nine days of last month, a closed month in this year's or last year's folder.
first=$(date -d "$(date +%Y-%m-01) -1 month" +%Y-%m-%d)
ninth=$(date -d "$first +8 days" +%d-%m-%y)
"$make_demo_data" --out "$scratch/data" --years 2 >/dev/null
before=$(find "$scratch/data" -type f -printf '%p %s %T@\n' | sort)

cd "$scratch"
# The logger writes day-month-year: the Danish regional settings read it so.
# Without a runtime folder, as under cron, whose mail standard error is: nothing is said there.
env -u XDG_RUNTIME_DIR LC_ALL=da_DK.UTF-8 "$report" data --from "$first" --to "$ninth 23:59" \
    --by day --csv out.csv --chart out.png >out.txt 2>err.txt || fail "exit $? on demo data"
[ ! -s err.txt ] || fail "the chart said: $(cat err.txt)"
grep -q "^$first 00:00  " out.txt || fail "no row for $first"
# Under Danish settings the text is Danish, from its headings to the data-quality list.
grep -q '^start  *slut  *målinger  *volumen m3  *holdt m3  *anslået m3  *dækket  *nat L/s  længste hul$' out.txt ||
    fail "no Danish column heads: $(head -3 out.txt)"
grep -q '^i alt  ' out.txt || fail "no total row"
grep -q "^Operatørens tal for perioden: [0-9]*\.[0-9] m3 (det Strivan-programmet ved målepunktet viser, efter loggerens ur)$" out.txt ||
    fail "the operator's figure is not named in Danish: $(cat out.txt)"
grep -q '^Datakvalitet (normalt trin ' out.txt || fail "no Danish data-quality list"
[ "$(head -c 4 out.csv)" = "row;" ] || fail "no CSV header with the Danish separator"
[ "$(wc -l <out.csv)" -eq 11 ] || fail "CSV: $(wc -l <out.csv) lines"
[ -s out.png ] || fail "no chart"
after=$(find "$scratch/data" -type f -printf '%p %s %T@\n' | sort)
[ "$before" = "$after" ] || fail "the data tree changed"

# The CSV of the demo district by day over last year adds up: in each volume column, each point's
# and the balance's rows sum to their total row to the litre.
"$make_demo_data" --district --out "$scratch/district-demo" >/dev/null
(cd district-demo && LC_ALL=C "$report" Indløb Nord Søndre --balance "Indløb - Nord - Søndre" \
    --year "$(date -d "-1 year" +%Y)" --by day --csv "$scratch/sums.csv" >/dev/null) ||
    fail "exit $? on the demo district"
# The leak of the demo district, from 02:40 on the night three weeks before its today, is found
# in the inflow and in the balance, dated and sized; the outflows raise no alarm.
"$make_demo_data" --district --years 1 --today 2026-12-16 --out "$scratch/leak-demo" >/dev/null
(cd leak-demo && LC_ALL=C TZ=Europe/Copenhagen "$report" Indløb Nord Søndre \
    --balance "Indløb - Nord - Søndre" --year 2026 --by day >"$scratch/leak.txt") ||
    fail "exit $? on the leak's district"
for said in "^  Indløb: new leak from the night of 2026-11-25 (raised on the night of 2026-11-26): 0.3[89][0-9] L/s over the baseline " \
    "^  Nord: no new leak; the least rise it can see: 0.[0-9]* L/s$" \
    "^  Søndre: no new leak; " \
    "^  Indløb - Nord - Søndre: new leak from the night of 2026-11-2[56] (raised on the night of 2026-11-2[67]): 0.[34][0-9]* L/s over the baseline 0.1[0-9]* L/s, 3[0-9].[0-9] m3 a day if it runs all day, [0-9.]* m3 lost up to the night of 2026-12-16, the last measured, where it still stands$"; do
    grep -q "$said" leak.txt || fail "the leak watch lacks $said: $(grep -A5 'Leak watch' leak.txt)"
done
# A report of a few days reads the nights before it: the leak that began in November stands in
# December's first half, for one point and for the balance.
(cd leak-demo && LC_ALL=C TZ=Europe/Copenhagen "$report" Indløb --from 2026-12-01 --to 2026-12-16 \
    --by day >"$scratch/december.txt") || fail "exit $? on December's inflow"
grep -q "^  new leak from the night of 2026-11-25 (raised on the night of 2026-11-26): " december.txt ||
    fail "December's report of the inflow does not name November's leak"
(cd leak-demo && LC_ALL=C TZ=Europe/Copenhagen "$report" Indløb Nord Søndre \
    --balance "Indløb - Nord - Søndre" --from 2026-12-07 --to 2026-12-13 --by day \
    >"$scratch/week.txt") || fail "exit $? on a week of the district"
grep -q "^  Indløb - Nord - Søndre: new leak from the night of 2026-11-2" week.txt ||
    fail "the week's balance does not name the leak"
(cd leak-demo/Indløb && TZ=Europe/Copenhagen LC_ALL=da_DK.UTF-8 "$report" --year 2026 --by day \
    >"$scratch/leak-da.txt") || fail "exit $? on the inflow in Danish"
grep -q "^  nyt læk fra natten til 2026-11-25 (meldt natten til 2026-11-26): " leak-da.txt ||
    fail "the leak watch is not said in Danish"

# Its text under Danish settings is Danish, the summary and each point's part alike.
(cd district-demo && LC_ALL=da_DK.UTF-8 "$report" Indløb Nord Søndre \
    --balance "Indløb - Nord - Søndre" --last week --by day >"$scratch/district-da.txt") ||
    fail "exit $? on the demo district in Danish"
for said in "^Strivan-rapport for 3 målepunkter (Indløb, Nord, Søndre): " \
    "^start  *slut  *Indløb m3 .* usikker m3 .* Indløb - Nord - Søndre nat L/s$" "^i alt  " \
    "^== Nord ==$" "^Operatørens tal for perioden: " "^Datakvalitet ("; do
    grep -q "$said" district-da.txt || fail "the district's Danish text lacks $said: $(cat district-da.txt)"
done
awk -F, 'NR > 1 {
        for (c = 5; c <= 10; c++) {
            if (c == 7 || c == 8) continue
            litres = $c
            sub(/\./, "", litres)
            if ($1 == "bucket") { sum[$11, c] += litres; continue }
            if (litres + 0 != sum[$11, c]) { print $11, c, sum[$11, c], litres; bad = 1 }
            ++totals
        }
    }
    END { exit bad || totals != 16 }' sums.csv >sums.txt ||
    fail "the CSV's rows do not add up to its totals: $(cat sums.txt)"

status=0
"$report" --by week 2>err.txt || status=$?
[ "$status" -eq 2 ] || fail "usage error gave exit $status"
head -1 err.txt | grep -q 'strivan-report: --by takes hour, day or month' || fail "usage text"
# The complaint and a pointer to --help, not the whole usage after it.
[ "$(wc -l <err.txt)" -eq 2 ] || fail "a usage error printed $(wc -l <err.txt) lines"
tail -1 err.txt | grep -q -- '--help' || fail "no pointer to --help"

# Two outputs onto one file, by name or through a link, are refused before anything is written.
echo kept >same.csv
ln -sf same.csv link.html
for pair in "--csv same.csv --html same.csv" "--csv same.csv --html link.html" \
            "--html ./same.csv --csv same.csv"; do
    status=0
    # shellcheck disable=SC2086  # the pair is two options with their values
    "$report" data $pair >/dev/null 2>err.txt || status=$?
    [ "$status" -eq 2 ] || fail "$pair gave exit $status"
    grep -q 'name the same file' err.txt || fail "$pair: $(head -1 err.txt)"
    [ "$(cat same.csv)" = kept ] || fail "$pair wrote over the file"
done

# A date alone as the end is that whole day, up to the next day's 00:00.
whole=$("$report" data --from "$first" --to "$(date -d "$first +8 days" +%Y-%m-%d)")
[ "$whole" = "$("$report" data --from "$first" --to "$(date -d "$first +9 days" +%Y-%m-%d) 00:00")" ] ||
    fail "a date alone as the end: $whole"

# The logger's dates are read day-month-year whatever the user's settings; only the CSV follows
# them. A year-first locale is made by ./test; without it the row proves less, not wrongly.
year=$(date -d "$first" +%Y)
totals=()
for locale in C C.UTF-8 da_DK.UTF-8 sv_SE.UTF-8; do
    LC_ALL=$locale "$report" data --year "$year" >"out-$locale.txt" || fail "exit $? under $locale"
    grep -qE 'skipped|sprunget over' "out-$locale.txt" && fail "lines skipped under $locale"
    totals+=("$locale: $(grep -E '^(total|i alt) ' "out-$locale.txt" | sed -E 's/^(total|i alt) +//')")
done
for total in "${totals[@]}"; do
    [ "${total#*: }" = "${totals[0]#*: }" ] || fail "totals differ: ${totals[*]}"
done
grep -q '^start  *end  *samples  *volume m3  *held m3  *estimated m3  *covered  longest gap$' out-C.txt ||
    fail "no English column heads under C: $(head -3 out-C.txt)"
LC_ALL=C "$report" data --year "$year" --csv c.csv >/dev/null
[ "$(head -c 4 c.csv)" = "row," ] || fail "no CSV header with the C separator"

# With --csv -, standard output holds the CSV alone.
LC_ALL=da_DK.UTF-8 "$report" data --from "$first" --to "$ninth 23:59" --by day --csv - >piped.csv
cmp -s piped.csv out.csv || fail "--csv - gave more than the CSV: $(head -3 piped.csv)"

# No output falls on the data: a file read, or any file in a year folder, is refused before
# anything is written.
month_file=$(find "data/Data$year" -name '*m.dat' | sort | head -1)
cp "$month_file" kept.dat
for target in "$month_file" "data/Data$year/new.csv" "data/Data$year/../Data$year/chart.png"; do
    option=--csv
    [ "${target##*.}" = png ] && option=--chart
    status=0
    "$report" data --year "$year" "$option" "$target" >/dev/null 2>err.txt || status=$?
    [ "$status" -eq 2 ] || fail "output onto $target gave exit $status"
    grep -q "will not write" err.txt || fail "$(head -1 err.txt)"
done
cmp -s "$month_file" kept.dat || fail "the data file was changed"
[ ! -e "data/Data$year/new.csv" ] || fail "a file was written into a year folder"
after=$(find "$scratch/data" -type f -printf '%p %s %T@\n' | sort)
[ "$before" = "$after" ] || fail "the data tree changed"

# A write that fails (here a file size limit) keeps the earlier file whole and leaves no scrap.
for output in big.csv big.png big.svg; do
    echo "the earlier $output" >"$output"
    option=--csv
    [ "${output##*.}" != csv ] && option=--chart
    status=0
    (trap '' XFSZ; ulimit -f 4; "$report" data --year "$year" --by day "$option" "$output" \
        >/dev/null 2>err.txt) || status=$?
    [ "$status" -eq 3 ] || fail "a failed write of $output gave exit $status: $(cat err.txt)"
    grep -q "Cannot write file $output: File too large" err.txt || fail "$(cat err.txt)"
    [ "$(cat "$output")" = "the earlier $output" ] || fail "the earlier $output was lost"
done
ls | grep -q 'tmp-' && fail "a temporary file was left: $(ls)"

# A byte 0 ends a file's text, as in the window; the report names the file, the line and what
# it did not read.
mkdir -p cut/Data2020
for line in $(seq 1 20); do
    printf '01 00001 %02d-03-20 00:00  1.000 L/s\r\n' "$line"
done >cut/Data2020/RYX2003m.dat
printf '\0' | dd of=cut/Data2020/RYX2003m.dat bs=1 seek=$((36 * 7 + 12)) conv=notrunc 2>/dev/null
"$report" cut --year 2020 >cut.txt || fail "exit $? on a file with a byte 0"
grep -q "a byte 0 on line 8 of cut/Data2020/RYX2003m.dat ends its text there" cut.txt ||
    fail "byte 0 not named: $(grep note cut.txt)"
grep -q "456 of its 720 bytes are not read" cut.txt || fail "$(grep note cut.txt)"

# Summer time in the logger's zone: the window's figure and beside it what really flowed.
mkdir -p dst/Data2020
for hour in 00 01 03 04; do
    for minute in 00 10 20 30 40 50; do
        printf '01 00001 29-03-20 %s:%s  1.000 L/s\r\n' "$hour" "$minute"
    done
done >dst/Data2020/RYX2003m.dat
"$report" dst --from 2020-03-29 --to "29-03-20 05:00" --by hour --time-zone Europe/Copenhagen \
    >dst.txt || fail "exit $? with --time-zone"
grep -q "^The operator's figure for the period: 17.4 m3" dst.txt || fail "$(cat dst.txt)"
grep -q "^Volume over the real elapsed time, gaps held: 13.8 m3" dst.txt || fail "$(cat dst.txt)"
# The hour that the clock skipped has no length: no coverage and no gap.
grep -q "^2020-03-29 02:00  2020-03-29 03:00 .* -  no such hour" dst.txt || fail "$(cat dst.txt)"
grep -q "summer time begins: the clock goes from 2020-03-29 01:50 to 2020-03-29 03:00" dst.txt ||
    fail "$(cat dst.txt)"
grep -q "^Time zone Europe/Copenhagen (--time-zone): the logger's clock follows its changes" \
    dst.txt || fail "the zone is not named: $(head -2 dst.txt)"
status=0
"$report" dst --year 2020 --time-zone Nowhere/Atlantis >/dev/null 2>err.txt || status=$?
[ "$status" -eq 2 ] || fail "an unknown time zone gave exit $status"
grep -q "unknown time zone Nowhere/Atlantis" err.txt || fail "$(head -1 err.txt)"
# A name with a line break in it is told on one line.
"$report" dst --year 2020 --time-zone $'Europe/\nOslo' >/dev/null 2>err.txt || true
head -1 err.txt | grep -qF 'unknown time zone Europe/\x0AOslo' || fail "$(head -2 err.txt)"

# A zone that the system does not know, from TZ or as an empty name, is refused rather than run
# in UTC; the system's zone is named in the heading.
status=0
TZ=Europe/Copenhagn "$report" dst --year 2020 >/dev/null 2>err.txt || status=$?
[ "$status" -eq 2 ] || fail "TZ of an unknown zone gave exit $status"
grep -q '^strivan-report: the environment variable TZ names no time zone that the system knows: "Europe/Copenhagn"' \
    err.txt || fail "$(head -1 err.txt)"
status=0
"$report" dst --year 2020 --time-zone "" >/dev/null 2>err.txt || status=$?
[ "$status" -eq 2 ] || fail "--time-zone \"\" gave exit $status"
TZ=Europe/Oslo "$report" dst --year 2020 | sed -n 2p | grep -q "^Time zone Europe/Oslo (the system's): " ||
    fail "the system's zone is not named"

# Flows that are no measure are named; --error-code names the logger's code, which the corrected
# figure then takes as missing.
mkdir -p codes/Data2020
for minute in 00 10 20 30 40 50; do
    flow=" 5.000"
    [ "$minute" = 20 ] && flow="-9.999"
    printf '01 00001 01-05-20 10:%s %s L/s\r\n' "$minute" "$flow"
done >codes/Data2020/RYX2005m.dat
"$report" codes --year 2020 >codes.txt
grep -q "RYX2005m.dat line 3 stamped 2020-05-01 10:20: negative flow -9.999 L/s; both figures count it, the operator's figure holds -6.0 m3 for it (--error-code -9.999" \
    codes.txt || fail "the negative flow is not named: $(cat codes.txt)"
"$report" codes --year 2020 --error-code -9.999 >codes.txt
grep -q "their flow is the logger's error code" codes.txt || fail "$(cat codes.txt)"
grep -q "negative flow" codes.txt && fail "an error code named twice: $(cat codes.txt)"
status=0
"$report" codes --year 2020 --error-code x >/dev/null 2>err.txt || status=$?
[ "$status" -eq 2 ] || fail "--error-code x gave exit $status"

# Files of the logger's form that are not read are named with what they hold: a past year's
# running file left unrenamed, a month file in capitals beside the one of the logger's name. One
# in capitals alone, as copied from a stick, is read, as Windows reads it. Where the unread files
# are all there is, the report says so.
mkdir -p unread/Data2020 capitals/Data2020 running/Data2020
cp codes/Data2020/RYX2005m.dat unread/Data2020/RYX20000.dat
sed 's/-05-/-04-/' codes/Data2020/RYX2005m.dat >unread/Data2020/RYX2004m.dat
sed 's/-9.999/ 5.000/; s/-05-/-06-/' codes/Data2020/RYX2005m.dat >unread/Data2020/RYX2006m.dat
sed 's/-9.999/ 5.000/; s/-05-/-06-/' codes/Data2020/RYX2005m.dat >unread/Data2020/RYX2006M.DAT
"$report" unread --year 2020 >unread.txt
grep -q "^  not read: unread/Data2020/RYX20000.dat (a running-month file of a past year" unread.txt ||
    fail "$(cat unread.txt)"
grep -q "^  not read: unread/Data2020/RYX2006M.DAT (its name is RYX2006m.dat with letters in another case.*: 6 samples stamped 2020-06-01 10:00 to 2020-06-01 10:50, 15.0 m3 as the operator's program integrates them; neither figure includes it" \
    unread.txt || fail "$(cat unread.txt)"
cp unread/Data2020/RYX2006M.DAT capitals/Data2020/
"$report" capitals --year 2020 --by month >capitals.txt || fail "exit $? with a month in capitals"
grep -q "^2020-06-01 00:00  2020-07-01 00:00        6          15.0" capitals.txt ||
    fail "the month in capitals is not read: $(cat capitals.txt)"
grep -q "not read" capitals.txt && fail "the month in capitals is named as not read"
cp unread/Data2020/RYX20000.dat running/Data2020/
status=0
"$report" running --year 2020 >/dev/null 2>err.txt || status=$?
[ "$status" -eq 1 ] || fail "a folder of unread files gave exit $status"
grep -q "not read by the window's rules, though it looks like the logger's: running/Data2020/RYX20000.dat" \
    err.txt || fail "$(cat err.txt)"

# No data: plain words and exit 1.
mkdir empty empty-year empty-year/Data2020 district
# A district's folder holds its points' folders, not year folders: the refusal names them.
cp -r data district/Nord && cp -r data district/Syd
touch a-file empty-year/Data2020/readme.txt
while IFS='|' read -r folder options message; do
    status=0
    # shellcheck disable=SC2086
    "$report" "$folder" $options >/dev/null 2>err.txt || status=$?
    [ "$status" -eq 1 ] || fail "$folder $options gave exit $status"
    grep -q "^strivan-report: $message" err.txt || fail "$folder $options: $(cat err.txt)"
done <<'CASES'
no-such-folder||there is no folder no-such-folder
a-file||a-file is a file, not a data folder
empty||no year folder Data<year> with data files in empty
empty-year|--year 2020|the year folder empty-year/Data2020/ holds no data files
data|--year 2999|no data yet: 2999-01-01 00:00 lies after today
district||no year folder Data<year> with data files in district; its measuring points' folders: district/Nord district/Syd
CASES

# Several points, one without a folder and one whose year folder is empty: the other in full,
# those two named with why, the balance of one of them without a figure, and exit 4.
mkdir -p blank/Data2020
status=0
"$report" codes no-such-folder blank --balance "codes - blank" --year 2020 --by day \
    --csv points.csv >points.txt 2>err.txt || status=$?
[ "$status" -eq 4 ] || fail "points without data gave exit $status: $(cat err.txt)"
for line in "  no-such-folder: there is no folder no-such-folder" \
    "  blank: the year folder blank/Data2020/ holds no data files" \
    "  codes - blank: no figure, as blank has no data" "== codes ==" "== blank ==" \
    "The operator's figure for the period: "; do
    grep -q "^$line" points.txt || fail "no \"$line\" in: $(cat points.txt)"
done
grep -q "^total,[^,]*,[^,]*,,,,,,,blank,," points.csv || fail "$(cat points.csv)"

# A period of more rows than a table can hold is a usage error, not an exhausted memory.
status=0
"$report" data --by hour --from 0001-01-01 --to 9999-12-31 >/dev/null 2>err.txt || status=$?
[ "$status" -eq 2 ] || fail "a huge table gave exit $status"
grep -q "a report holds at most 100000 rows" err.txt || fail "$(head -1 err.txt)"

# Started by a script without arguments (no terminal, as from cron or ssh): the text report on
# standard output and no browser. The browser is a stand-in that notes what it was asked to open.
mkdir -p bin
printf '#!/bin/sh\necho "$@" >>"%s/opened"\n' "$scratch" >bin/xdg-open
chmod +x bin/xdg-open
(cd data && PATH="$scratch/bin:$PATH" "$report" </dev/null >../plain.txt 2>../err.txt) ||
    fail "exit $? without arguments from a script: $(cat err.txt)"
grep -q "^Strivan report of \.: $(date +%Y)-01-01 00:00 to " plain.txt ||
    fail "no text report: $(cat plain.txt)"
[ ! -s err.txt ] || fail "without arguments from a script: $(cat err.txt)"
[ ! -e opened ] || fail "a browser was asked to open $(cat opened) for a script"

# --desktop, as the menu entry starts it: the newest year's page, handed to xdg-open, which is
# waited for. A stand-in that fails, or none at all, fails the report with one line that says so.
# The page goes into the user's runtime folder, here one of the test's own.
mkdir -p desktop-tmp failing/bin none
mkdir -m 700 run
printf '#!/bin/sh\nexit 4\n' >failing/bin/xdg-open
chmod +x failing/bin/xdg-open
while IFS='|' read -r path expected message; do
    rm -f opened
    status=0
    LC_ALL=C.UTF-8 PATH="$scratch/$path" XDG_RUNTIME_DIR="$scratch/run" "$report" --desktop data \
        </dev/null >desktop.txt 2>err.txt || status=$?
    [ "$status" -eq "$expected" ] || fail "--desktop with xdg-open of $path gave exit $status"
    [ ! -s desktop.txt ] || fail "--desktop wrote $(head -1 desktop.txt)"
    if [ -z "$message" ]; then
        [ ! -s err.txt ] || fail "--desktop: $(cat err.txt)"
        [ "$(cat opened)" = "$scratch/run/strivan-report-$(date +%Y).html" ] ||
            fail "--desktop opened \"$(cat opened)\""
        grep -q '<html lang="en">' "$(cat opened)" || fail "--desktop opened no page"
    else
        said="^strivan-report: cannot open $scratch/run/strivan-report-$(date +%Y).html in the "
        said+="browser: "
        [ "$(wc -l <err.txt)" -eq 1 ] || fail "xdg-open of $path: $(cat err.txt)"
        grep -qE "$said$message\$" err.txt || fail "xdg-open of $path: $(cat err.txt)"
    fi
done <<'CASES'
bin|0|
failing/bin|3|xdg-open ended with exit status 4
none|3|xdg-open cannot be started: No such file or directory
CASES

# Without a runtime folder the page goes into the user's own folder in TMPDIR, made private the
# first time and used again, so that the runs leave one folder: a link planted in the shared
# folder under the page's name is never followed.
desktop_into_tmpdir() {
    rm -f opened
    env -u XDG_RUNTIME_DIR LC_ALL=C.UTF-8 PATH="$scratch/bin" TMPDIR="$scratch/desktop-tmp" \
        "$report" --desktop data </dev/null >/dev/null 2>err.txt ||
        fail "exit $? with --desktop into TMPDIR: $(cat err.txt)"
    page=$(cat opened)
    [ "$(stat -c %a "${page%/*}")" = 700 ] || fail "$page is in a folder open to others"
    grep -q '<html lang="en">' "$page" || fail "no page at $page"
}
echo kept >victim.html
ln -s "$scratch/victim.html" "desktop-tmp/strivan-report-$(date +%Y).html"
own="$scratch/desktop-tmp/strivan-report-$(id -u)"
for attempt in first second; do
    desktop_into_tmpdir
    [ "$page" = "$own/strivan-report-$(date +%Y).html" ] || fail "the $attempt page in TMPDIR is $page"
done
[ "$(ls -d desktop-tmp/strivan-report-*/ | wc -l)" -eq 1 ] || fail "$(ls desktop-tmp)"
[ "$(cat victim.html)" = kept ] || fail "the page was written through the planted link"
[ -L "desktop-tmp/strivan-report-$(date +%Y).html" ] || fail "the planted link was replaced"
# Something else under the own folder's name, a link or a folder open to others, is not used: the
# page goes into a folder made for it alone.
mkdir victim-folder
for planted in link open; do
    rm -rf "$own"
    if [ "$planted" = link ]; then ln -s "$scratch/victim-folder" "$own"; else mkdir -m 777 "$own"; fi
    desktop_into_tmpdir
    case $page in
        "$scratch/desktop-tmp/strivan-report-"??????"/strivan-report-$(date +%Y).html") ;;
        *) fail "with a $planted planted as the own folder, the page is $page" ;;
    esac
done
[ -z "$(ls -A victim-folder)" ] || fail "the page was written through the planted folder link"

# Without data the desktop's page says why, and what to do, in the page's language.
while IFS='|' read -r locale said; do
    rm -f opened
    LC_ALL=$locale PATH="$scratch/bin" XDG_RUNTIME_DIR="$scratch/run" "$report" --desktop empty \
        </dev/null >/dev/null 2>err.txt || fail "exit $? with --desktop without data under $locale"
    grep -qF "<p class=\"message\">$said</p>" "$(cat opened)" ||
        fail "under $locale: $(grep message "$(cat opened)")"
done <<CASES
da_DK.UTF-8|ingen årsmappe Data&lt;år&gt; med datafiler i empty. Rapporten læser de årsmapper Data&lt;år&gt;, som loggeren skriver, i $scratch/empty: kopiér dem dertil, eller start &quot;strivan-report --desktop MAPPE&quot; med den mappe, der rummer dem.
C.UTF-8|no year folder Data&lt;year&gt; with data files in empty. The report reads the year folders Data&lt;year&gt; that the logger writes, in $scratch/empty: copy them there, or start &quot;strivan-report --desktop FOLDER&quot; with the folder that holds them.
CASES

"$report" --help | grep -q '^Example: ' || fail "--help has no example"
echo "report program: ok"
