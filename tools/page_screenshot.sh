#!/usr/bin/env bash
# Makes the report's page of the last whole year of the clean demo logger (one logger, a sample a
# minute, no gap or clock change, written into a scratch folder) under Danish settings and saves a
# picture of it as headless Chromium shows it: tools/page_screenshot.sh [FILE]
# (default docs/report-page.png). With --district, the page of the demo district's three points
# and their balance over three weeks around the night its leak starts:
# tools/page_screenshot.sh --district [FILE] (default docs/report-page-district.png).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
source tools/setup.sh

install_missing "${RUN_PACKAGES[@]}" chromium
install_node
make_danish_locale
build build -DSTRIVAN_WITH_TESTS=OFF -DSTRIVAN_WITH_BENCH=OFF
district=""
if [ "${1:-}" = --district ]; then
    district=yes
    shift
fi
out=$(realpath -m "${1:-docs/report-page${district:+-district}.png}")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
page=$scratch/report.html
sandbox=()
[ "$(id -u)" -ne 0 ] || sandbox=(--no-sandbox)
if [ -n "$district" ]; then
    # A fixed today, so that the leak starts in the same night whenever the picture is made.
    build/tools/make_demo_data --district --out "$scratch/demo-data" --years 1 \
        --today 2026-12-16 >/dev/null
    (cd "$scratch/demo-data" && LC_ALL=da_DK.UTF-8 "$root/build/report/strivan-report" \
        Indløb Nord Søndre --balance "Indløb - Nord - Søndre" --from 2026-11-16 \
        --to 2026-12-06 --html "$page" >/dev/null)
    chromium --headless "${sandbox[@]}" --hide-scrollbars --window-size=1100,1900 \
        --screenshot="$out" "file://$page" 2>/dev/null
    echo "Saved $out"
    exit 0
fi
# The clean logger, not the district that ./run opens: a whole year, a sample a minute, and the
# same year whatever day it is made (the district's leak moves with the day it is made).
build/tools/make_demo_data --out "$scratch/demo-data" --years 2 >/dev/null
(cd "$scratch/demo-data" && LC_ALL=da_DK.UTF-8 "$root/build/report/strivan-report" \
    --year $(($(date +%Y) - 1)) --html "$page" >/dev/null)
chromium --headless "${sandbox[@]}" --hide-scrollbars --window-size=1100,1250 \
    --screenshot="$out" "file://$page" 2>/dev/null
echo "Saved $out"
