#!/usr/bin/env bash
# budobs and headsplit on every core, side by side (a measurement, not a test). budobs against
# `cat` of the same 1.14 GB budget file (bench/budobs_vs_cat.sh) on its two zone layouts, zones
# numbered in each layer and zones spanning the layers, on N processors and on one; then
# headsplit against its single-thread self (bench/headsplit_threads.sh, when it is there, run on
# the same N processors).
# Prints a table of the medians and the machine's load before and after, since the figures
# move with what else the machine runs.
#
#   bench/all_cores.sh [N] [RUNS]   N: the first N processors the script may run on (default
#                                   all of them); RUNS: runs of each command (default 5)
#
# BUILD_DIR (default build-bench) is where the programs are built (Release).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$root/build-bench}
RUNS=${2:-5}
export BUILD_DIR

# The processors this script may run on, one a line, from a list such as 0-3,8,10-11.
allowed=$(taskset -pc $$ | sed 's/.*: //')
processors=()
IFS=, read -ra parts <<<"$allowed"
for part in "${parts[@]}"; do
  if [[ $part == *-* ]]; then
    for ((p = ${part%-*}; p <= ${part#*-}; p++)); do processors+=("$p"); done
  else
    processors+=("$part")
  fi
done
N=${1:-${#processors[@]}}
if ((N < 1 || N > ${#processors[@]})); then
  echo "N is 1 to ${#processors[@]}, the processors this script may run on" >&2
  exit 1
fi
list=$(IFS=,; echo "${processors[*]:0:N}")
one=${processors[0]}

cmake -S "$root" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOOLKIT_BENCH=ON \
  -DTOOLKIT_TESTS=OFF >/dev/null
cmake --build "$BUILD_DIR" >/dev/null

load() { cut -d' ' -f1-3 /proc/loadavg; }
echo "machine: $(nproc --all) processors, load average $(load) (1, 5, 15 minutes)"
sets=("$list")
[ "$N" -eq 1 ] || sets+=("$one")
rows=()
for layout in layered spanning; do
  for cpus in "${sets[@]}"; do
    rows+=("$(CPUS=$cpus LAYOUT=$layout SKIP_BUILD=1 bash "$root/bench/budobs_vs_cat.sh" \
      "$RUNS" | tail -1)")
  done
done
echo
echo "budobs, whole run (set-up, listing, output), beside cat of its budget file; medians of $RUNS"
printf '%-10s %-14s %9s %9s %7s %8s\n' zones processors 'cat s' 'budobs s' ratio 'peak MB'
for row in "${rows[@]}"; do
  read -r layout cpus cat_s budobs_s ratio peak <<<"$row"
  printf '%-10s %-14s %9.3f %9.3f %7.2f %8d\n' "$layout" "$cpus" "$cat_s" "$budobs_s" "$ratio" \
    "$peak"
done
echo
if [ -f "$root/bench/headsplit_threads.sh" ]; then
  echo "headsplit against its single-thread self:"
  taskset -c "$list" bash "$root/bench/headsplit_threads.sh" "$RUNS"
else
  echo "headsplit: bench/headsplit_threads.sh is not there, not measured"
fi
echo
echo "load average after: $(load)"
