#!/usr/bin/env bash
# The Windows zip: windows_zip_test.sh BUILD-FOLDER SOURCE-FOLDER
# Builds strivan-<version>-windows.zip with CPack, checks what it holds and its README.txt
# (Windows-1252, CR LF), and runs strivan-report.exe --help from the unpacked zip under Wine.
set -euo pipefail
build=$1
source=$2
source "$(dirname "$0")/support/test_prologue.sh"

(cd "$build" && cpack -B "$scratch/out" >/dev/null) || fail "cpack"
zip=$(ls "$scratch"/out/strivan-*-windows.zip)
mkdir "$scratch/unpacked"
(cd "$scratch/unpacked" && unzip -q "$zip")
files=$(cd "$scratch/unpacked" && ls | LC_ALL=C sort | tr '\n' ' ')
[ "$files" = "README.txt strivan-report.exe strivan.exe " ] || fail "the zip holds: $files"

readme="$scratch/unpacked/README.txt"
[ "$(grep -c $'\r$' "$readme")" -eq "$(wc -l <"$readme")" ] || fail "README.txt: not CR LF"
grep -q $'m\xe6ngde' "$readme" || fail "README.txt: no Windows-1252 Danish"
! iconv -f UTF-8 -t UTF-8 "$readme" >/dev/null 2>&1 || fail "README.txt is UTF-8"

"$source/tools/wine_run" "$scratch/unpacked/strivan-report.exe" --help | tr -d '\r' |
    grep -q '^Example: ' || fail "strivan-report.exe --help"
echo "windows zip: ok ($(basename "$zip"))"
