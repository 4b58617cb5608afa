#!/usr/bin/env bash
# The Debian package: package_test.sh BUILD-FOLDER SOURCE-FOLDER
# Builds strivan_<version>_amd64.deb with CPack, compares its file list with the expected one,
# checks that it recommends xdg-utils, validates the desktop entries, runs lintian (no errors),
# unpacks it into a scratch root and runs strivan-report --help from there, and a chart, which
# strivan-report hands to its chart program.
set -euo pipefail
build=$1
source=$2
source "$(dirname "$0")/support/test_prologue.sh"

(cd "$build" && cpack -B "$scratch/out" >/dev/null) || fail "cpack"
deb=$(ls "$scratch"/out/strivan_*_amd64.deb)

# What opens the report's page in the browser is recommended.
dpkg-deb -f "$deb" Recommends | grep -qw xdg-utils ||
    fail "Recommends: $(dpkg-deb -f "$deb" Recommends)"

expected="./usr/bin/strivan
./usr/bin/strivan-report
./usr/libexec/strivan/strivan-report-chart
./usr/share/applications/strivan-report.desktop
./usr/share/applications/strivan.desktop
./usr/share/doc/strivan/changelog.gz
./usr/share/doc/strivan/copyright
./usr/share/icons/hicolor/scalable/apps/strivan.svg
./usr/share/man/man1/strivan-report.1.gz
./usr/share/man/man1/strivan.1.gz"
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | LC_ALL=C sort)
[ "$files" = "$expected" ] || fail "the package holds:
$files"

# The window's entry starts it without arguments; the report's asks for the desktop's start, its
# page in the browser, which the report never guesses.
for entry in "strivan|strivan" "strivan-report|strivan-report --desktop"; do
    name=${entry%%|*}
    desktop-file-validate "$source/packaging/$name.desktop" || fail "desktop entry $name"
    grep -qx "Exec=${entry#*|}" "$source/packaging/$name.desktop" || fail "$name: its Exec line"
done
grep -qx 'Name=Strivan report' "$source/packaging/strivan-report.desktop" || fail "report's name"
grep -qx 'Name\[da\]=Strivan rapport' "$source/packaging/strivan-report.desktop" ||
    fail "report's Danish name"
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/strivan/copyright |
    grep -q 'Copyright: 2022 Leon Sorokin' || fail "the copyright file does not give uPlot's"
lintian --fail-on error "$deb" 2>&1 | grep -v 'running with root privileges' || true
lintian --fail-on error "$deb" >/dev/null 2>&1 || fail "lintian reports errors"

dpkg-deb -x "$deb" "$scratch/root"
"$scratch/root/usr/bin/strivan-report" --help | grep -q '^Example: ' || fail "strivan-report --help"
mkdir -p "$scratch/site/Data2020"
for day in 01 02 03; do printf '01 00001 %s-03-20 00:00  1.000 L/s\r\n' "$day"; done \
    >"$scratch/site/Data2020/RYX2003m.dat"
QT_QPA_PLATFORM=offscreen "$scratch/root/usr/bin/strivan-report" "$scratch/site" --year 2020 \
    --chart "$scratch/chart.png" >/dev/null || fail "strivan-report --chart from the package"
[ -s "$scratch/chart.png" ] || fail "no chart from the package"
echo "package: ok ($(basename "$deb"))"
