#!/usr/bin/env bash
# Runs strivan_bench and then, on the very same data tree (one year of one-minute samples in 12
# month files), a plain gawk script and a pandas script that integrate the year by the same
# left-step rule. Prints the times, the volumes and the ratios.
#
#   bench/compare.sh [path/to/strivan_bench]     (default: build/bench/strivan_bench)
#
# The scripts are timed as whole processes, the best of RUNS runs (default 3); Debian's own
# python3 is used, since it is the one with python3-pandas (PYTHON overrides it).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bench=${1:-$here/../build/bench/strivan_bench}
python=${PYTHON:-/usr/bin/python3}
runs=${RUNS:-3}

work=$(mktemp -d)
tree=""
trap 'rm -rf "$work" ${tree:+"$tree"}' EXIT

STRIVAN_BENCH_KEEP_TREE=1 "$bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_out="$work/bench.json" --benchmark_out_format=json 2> >(tee "$work/bench.log" >&2)
tree=$(sed -n 's/^strivan_bench: data tree //p' "$work/bench.log")
[ -n "$tree" ] || { echo "compare.sh: strivan_bench did not name its data tree" >&2; exit 1; }
files=("$tree"/Data2025/RYX25??m.dat)  # month order

# best_of COMMAND...: runs it $runs times; prints its output, then the best wall time in ms.
best_of() {
    local best="" output start elapsed
    for _ in $(seq "$runs"); do
        start=$EPOCHREALTIME
        output=$("$@")
        elapsed=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", (b - a) * 1000 }')
        if [ -z "$best" ] || awk -v e="$elapsed" -v b="$best" 'BEGIN { exit !(e < b) }'; then
            best=$elapsed
        fi
    done
    echo "$output $best"
}

read -r awkVolume awkMs < <(best_of gawk -f "$here/integrate.awk" "${files[@]}")
read -r pandasVolume pandasMs < <(best_of "$python" "$here/integrate.py" "${files[@]}")

"$python" - "$work/bench.json" "$awkVolume" "$awkMs" "$pandasVolume" "$pandasMs" <<'PY'
import json
import sys

path, awk_volume, awk_ms, pandas_volume, pandas_ms = sys.argv[1:]
medians = {}
labels = {}
for run in json.load(open(path))["benchmarks"]:
    if run.get("aggregate_name") == "median":
        name = run["run_name"].split("/")[0]
        medians[name] = run["real_time"]  # milliseconds: the benchmarks report in ms
        labels[name] = run.get("label", "")
        if name == "LoadYear":
            load_counters = run

read, load = medians["ReadFiles"], medians["LoadYear"]
year, day = medians["CalculateYear"], medians["CalculateLastDay"]
awk_ms, pandas_ms = float(awk_ms), float(pandas_ms)
volume = labels["CalculateYear"].rsplit("=", 1)[-1].strip()

print()
print("median of 5 (strivan_bench), best of the runs (scripts), milliseconds")
print(f"  read 12 files            {read:9.2f}")
print(f"  load the year            {load:9.2f}   {load / read:5.2f} x read       (target 3)")
print(f"  calculate the year       {year:9.2f}   {year / load:5.2f} x load       (target 2)")
print(f"  calculate the last day   {day:9.2f}")
print(f"  gawk, whole process      {awk_ms:9.1f}   {awk_ms / (load + year):5.1f} x load + calculate")
print(f"  pandas, whole process    {pandas_ms:9.1f}   {pandas_ms / (load + year):5.1f} x load + calculate")
print()
print(f"volume: strivan {volume}, gawk {awk_volume}, pandas {pandas_volume} m3")
held = load_counters["held_MB"]
bound = load_counters["bound_MB"]
print(f"memory of the loaded year: {held:.2f} MB held, bound {bound:.2f} MB "
      f"(file bytes {load_counters['file_MB']:.2f} MB + 16 per line)")
PY
