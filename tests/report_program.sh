#!/usr/bin/env bash
# strivan-report as a user runs it: report_program.sh STRIVAN-REPORT MAKE-DEMO-DATA
# Exit 0 with a table, CSV and a chart on demo data; 2 with one line and the usage for a bad
# command line; 1 with the window's error text when no data can be read. Only the named files
# are written.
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
LC_ALL=da_DK.UTF-8 "$report" data --from "$first" --to "$ninth 23:59" --by day \
    --csv out.csv --chart out.png >out.txt || fail "exit $? on demo data"
grep -q "^$first 00:00  " out.txt || fail "no row for $first"
grep -q '^total' out.txt || fail "no total row"
[ "$(head -c 4 out.csv)" = "row;" ] || fail "no CSV header with the Danish separator"
[ "$(wc -l <out.csv)" -eq 11 ] || fail "CSV: $(wc -l <out.csv) lines"
[ -s out.png ] || fail "no chart"
after=$(find "$scratch/data" -type f -printf '%p %s %T@\n' | sort)
[ "$before" = "$after" ] || fail "the data tree changed"

status=0
"$report" --by week 2>err.txt || status=$?
[ "$status" -eq 2 ] || fail "usage error gave exit $status"
head -1 err.txt | grep -q 'strivan-report: --by takes hour, day or month' || fail "usage text"
grep -q '^usage: strivan-report' err.txt || fail "no usage"

mkdir empty
status=0
"$report" empty 2>err.txt || status=$?
[ "$status" -eq 1 ] || fail "no data gave exit $status"
grep -qx "strivan-report: '' is not a valid integer value." err.txt || fail "$(cat err.txt)"

"$report" --help | grep -q '^Example: ' || fail "--help has no example"
echo "report program: ok"
