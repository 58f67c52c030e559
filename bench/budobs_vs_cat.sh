#!/usr/bin/env bash
# budobs beside cat (a measurement, not a test): the budget file of bench/budobs_budget_bench
# (1.14 GB: 500 x 400 cells in 8 layers, 28 saved steps of eleven compact single-precision
# records) is read by `cat FILE > /dev/null` and by the whole budobs program (set-up, listing
# and output counted) on a model of the same grid with 200 observation definitions and 5000
# observations, RUNS times in turn on a warm cache; prints the medians of the wall times, their
# ratio and budobs' peak memory. The zones are blocks of 50 x 50 cells, by LAYOUT:
#   layered   (default) their own numbers in each layer, 640 zones: every lower face lies
#             between two zones, as in models that number their zones per layer;
#   spanning  the same numbers in every layer, 80 zones: the lower faces lie inside them.
#
#   bench/budobs_vs_cat.sh [RUNS]   (default 5)
#
# CPUS (default: every processor the script may run on) is the taskset list both commands are
# pinned to; budobs sums with as many threads as it holds. BUILD_DIR (default build-bench) is
# where the programs are built (Release); SKIP_BUILD=1 takes them as they are. The budget file
# is kept in /tmp (BUDOBS_BENCH_FILE names another place) and made again only when its size
# changes; the model files go to a temporary folder, removed at the end unless KEEP_WORK=1 (its
# name is then printed). The last line printed is
#   LAYOUT CPUS cat_s budobs_s ratio peak_MB
# for bench/all_cores.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
RUNS=${1:-5}
LAYOUT=${LAYOUT:-layered}
BUILD_DIR=${BUILD_DIR:-$root/build-bench}
CPUS=${CPUS:-$(taskset -pc $$ | sed 's/.*: //')}
export BUDOBS_BENCH_FILE=${BUDOBS_BENCH_FILE:-/tmp/budobs_budget_bench.cbc}
case $LAYOUT in
layered | spanning) ;;
*) echo "LAYOUT is layered or spanning" >&2; exit 1 ;;
esac
if [ "${SKIP_BUILD:-0}" != 1 ]; then
  cmake -S "$root" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOOLKIT_BENCH=ON \
    -DTOOLKIT_TESTS=OFF >/dev/null
  cmake --build "$BUILD_DIR" --target budobs budobs_budget_bench >/dev/null
fi
# The benchmark makes the budget file when it is missing.
"$BUILD_DIR/bench/budobs_budget_bench" --benchmark_filter=PrepareBudgetFile >/dev/null 2>&1 ||
  { echo "budobs_budget_bench could not make $BUDOBS_BENCH_FILE" >&2; exit 1; }
[ -s "$BUDOBS_BENCH_FILE" ] || { echo "no budget file $BUDOBS_BENCH_FILE" >&2; exit 1; }

work=$(mktemp -d /tmp/budobs_vs_cat.XXXXXX)
if [ -n "${KEEP_WORK:-}" ]; then echo "model files kept in $work"; else trap 'rm -rf "$work"' EXIT; fi
cd "$work"
NCOL=500 NROW=400 NLAY=8 STEPS=28
cat > run.nam <<NAM
LIST 6 run.lst
BAS6 1 run.ba6
DIS 11 run.dis
WEL 12 run.wel
DRN 13 run.drn
RIV 14 run.riv
GHB 15 run.ghb
RCH 16 run.rch
EVT 17 run.evt
DATA(BINARY) 50 $BUDOBS_BENCH_FILE
NAM
for f in wel drn riv ghb rch evt; do : > run.$f; done
{
  echo "$NLAY $NROW $NCOL 1 4 2"
  for ((k = 0; k < NLAY; k++)); do printf '0 '; done
  printf '\nCONSTANT 10.0\nCONSTANT 10.0\nCONSTANT 100.0\n'
  for ((k = 0; k < NLAY; k++)); do echo "CONSTANT $((90 - 10 * k)).0"; done
  echo "$STEPS. $STEPS 1.0 TR"
} > run.dis
# IBOUND: zones of 50 x 50 cells, 80 a layer, numbered from 1 (layered: on from layer to
# layer); column 1 of layer 1 is a constant head (-zone).
awk -v C=$NCOL -v R=$NROW -v L=$NLAY -v layered=$([ "$LAYOUT" = layered ] && echo 1 || echo 0) '
BEGIN {
  print "FREE"
  for (k = 0; k < L; k++) {
    print "INTERNAL 1 (FREE) 0"
    for (i = 0; i < R; i++) {
      line = ""
      for (j = 0; j < C; j++) {
        z = layered * k * 80 + int(i / 50) * 10 + int(j / 50) + 1
        if (k == 0 && j == 0) z = -z
        line = line z " "
      }
      print line
    }
  }
  print "-999.0"
  for (k = 0; k < L; k++) print "CONSTANT 50.0"
}' > run.ba6
# 200 definitions: the flow between a zone and its eastern neighbour and the one below it (the
# next layer's, or for spanning zones the southern one), and the boundary terms of the zone.
awk -v zones=$([ "$LAYOUT" = layered ] && echo 640 || echo 80) \
    -v below=$([ "$LAYOUT" = layered ] && echo 80 || echo 10) 'BEGIN {
  split("WEL GHB RCH EVT", packages, " ")
  for (d = 1; d <= 200; d++) {
    z = (d * 37) % (zones - below) + 1
    print "NAME: OBS_" d " MULTIPLY: 1.0"
    print z " " (z + 1) " IN"
    print z " " (z + below) " OUT"
    print packages[1 + d % 4] " " z " IN"
    print packages[1 + (d + 1) % 4] " " z
  }
}' > defs.txt
# 5000 observations spread over the 28 days from 1 January 2000.
awk 'BEGIN {
  for (n = 0; n < 5000; n++) {
    d = 1 + (n * 7) % 28; h = n % 24
    printf "OBS_%d 01/%02d/2000 %02d:30:00 %.3f\n", 1 + n % 200, d, h, n * 0.01
  }
}' > series.txt
: > zones.txt
printf '01/01/2000 00:00:00\nzones.txt\ndefs.txt\nseries.txt\nout.txt\n' > answers.txt

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.4f\n", b - a }'; }
pin() { taskset -c "$CPUS" "$@"; }
pin cat "$BUDOBS_BENCH_FILE" > /dev/null # warms the cache
pin "$BUILD_DIR/bin/budobs" run.nam < answers.txt > console.txt 2> errors.txt
[ ! -s errors.txt ] || { cat errors.txt >&2; exit 1; }
[ "$(wc -l < out.txt)" -eq 5000 ] || { echo "budobs wrote $(wc -l < out.txt) lines" >&2; exit 1; }
: > cat.times
: > budobs.times
for ((r = 0; r < RUNS; r++)); do
  t0=$EPOCHREALTIME; pin cat "$BUDOBS_BENCH_FILE" > /dev/null; t1=$EPOCHREALTIME
  elapsed "$t0" "$t1" >> cat.times
  t0=$EPOCHREALTIME; pin "$BUILD_DIR/bin/budobs" run.nam < answers.txt > console.txt; t1=$EPOCHREALTIME
  elapsed "$t0" "$t1" >> budobs.times
done
peak=0
if [ -x /usr/bin/time ]; then
  peak=$(pin /usr/bin/time -f %M "$BUILD_DIR/bin/budobs" run.nam < answers.txt 2>&1 >/dev/null |
         tail -1)
fi
cat_s=$(median < cat.times)
budobs_s=$(median < budobs.times)
ratio=$(awk -v a="$budobs_s" -v b="$cat_s" 'BEGIN { printf "%.2f", a / b }')
printf 'budget file: %s (%s bytes), zones %s, CPUs %s\n' "$BUDOBS_BENCH_FILE" \
  "$(stat -c %s "$BUDOBS_BENCH_FILE")" "$LAYOUT" "$CPUS"
printf 'cat:    %.3f s (median of %d)\n' "$cat_s" "$RUNS"
printf 'budobs: %.3f s (median of %d), peak memory %d MB\n' "$budobs_s" "$RUNS" "$((peak / 1024))"
printf 'ratio budobs / cat: %s\n' "$ratio"
printf '%s %s %s %s %s %d\n' "$LAYOUT" "$CPUS" "$cat_s" "$budobs_s" "$ratio" "$((peak / 1024))"
