#!/usr/bin/env bash
# Makes the report's page of the demo data's last whole year under Danish settings and saves a
# picture of it as headless Chromium shows it: tools/page_screenshot.sh [FILE]
# (default docs/report-page.png).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
source tools/setup.sh

install_missing "${RUN_PACKAGES[@]}" chromium
install_node
make_danish_locale
build build -DSTRIVAN_WITH_TESTS=OFF -DSTRIVAN_WITH_BENCH=OFF
[ -d demo-data ] || build/tools/make_demo_data --out demo-data --years 3
out=$(realpath -m "${1:-docs/report-page.png}")
page=$(mktemp -d)/report.html
trap 'rm -rf "$(dirname "$page")"' EXIT
(cd demo-data && LC_ALL=da_DK.UTF-8 ../build/report/strivan-report --year $(($(date +%Y) - 1)) \
    --html "$page" >/dev/null)
sandbox=()
[ "$(id -u)" -ne 0 ] || sandbox=(--no-sandbox)
chromium --headless "${sandbox[@]}" --hide-scrollbars --window-size=1100,1250 \
    --screenshot="$out" "file://$page" 2>/dev/null
echo "Saved $out"
