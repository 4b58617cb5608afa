#!/usr/bin/env bash
# The report's page from strivan-report.exe under Wine against the Linux program's page:
#   report_page_windows.sh STRIVAN-REPORT.EXE LINUX-BUILD-FOLDER SOURCE-FOLDER
# The same month of demo data gives the same page under Danish and under English settings; only
# the regional form of dates and times may differ (Wine's and glibc's locales write them
# differently), and the time the page was made. With --desktop (as a double-click starts it), the
# program opens the newest year's page from Windows' temporary folder with the program that
# Windows has for .html files; run by a script without arguments, it writes the text report.
set -euo pipefail
report_exe=$1
linux_build=$2
source=$3
source "$(dirname "$0")/support/test_prologue.sh"
wine_run=$source/tools/wine_run

"$linux_build/tools/make_demo_data" --out "$scratch/data" --years 2 >/dev/null
year=$(($(date +%Y) - 1))
yy=$(printf %02d $((year % 100)))
cd "$scratch"
for locale in da_DK.UTF-8 C.UTF-8; do
    LC_ALL=$locale "$linux_build/report/strivan-report" data --from "01-03-$yy" \
        --to "31-03-$yy 23:59" --html "linux-$locale.html" >/dev/null || fail "the Linux page"
    LC_ALL=$locale "$wine_run" "$report_exe" data --from "01-03-$yy" --to "31-03-$yy 23:59" \
        --html "windows-$locale.html" >/dev/null || fail "exit $? from strivan-report.exe"
    node "$source/tests/page/same_page.mjs" "windows-$locale.html" "linux-$locale.html" ||
        fail "the pages under $locale differ"
done

# Windows' program for .html files, for the length of this test: one that notes what it opens.
class='HKCR\strivan-page-test'
opened="Z:${scratch//\//\\}\\opened.txt"
"$wine_run" reg add 'HKCR\.html' /ve /d strivan-page-test /f >/dev/null 2>&1
"$wine_run" reg add "$class\\shell\\open\\command" /ve /d "cmd.exe /c echo %1> $opened" /f \
    >/dev/null 2>&1
trap '"$wine_run" reg delete "HKCR\.html" /f >/dev/null 2>&1; "$wine_run" reg delete "$class" /f >/dev/null 2>&1; rm -rf "$scratch"' EXIT
(cd data && LC_ALL=da_DK.UTF-8 "$wine_run" "$report_exe" --desktop </dev/null >../started.txt 2>&1) ||
    fail "exit $? started with --desktop: $(cat started.txt)"
for _ in $(seq 50); do [ -s opened.txt ] && break; sleep 0.2; done
page=$(tr -d '\r' <opened.txt | sed 's/ *$//')
case "$page" in
    *'\strivan-rapport-'$((year + 1)).html) ;;
    *) fail "opened \"$page\"" ;;
esac
grep -q Strivan-rapport "$("$wine_run" winepath -u "$page" 2>/dev/null | tr -d '\r')" ||
    fail "the opened page is no report"

# Run by a script without arguments, in a console that is not its own, it is a command: the text
# report, and no page opened.
rm -f opened.txt
(cd data && LC_ALL=da_DK.UTF-8 "$wine_run" "$report_exe" </dev/null >../command.txt 2>&1) ||
    fail "exit $? started without arguments: $(cat command.txt)"
grep -q "^Strivan-rapport for " command.txt || fail "no text report: $(head -3 command.txt)"
sleep 1
[ ! -e opened.txt ] || fail "a page was opened for a script"
