#!/usr/bin/env bash
# budobs beside cat (a measurement, not a test): the budget file of bench/budobs_budget_bench
# (about 1.2 GB: 500 x 400 cells in 8 layers, 37 saved steps of ten compact single-precision
# records) is read by `cat FILE > /dev/null` and by the whole budobs program on a model of the
# same grid with 640 zones, 160 observation definitions and 5000 observations, RUNS times in
# turn on a warm cache; prints the medians of the wall times, their ratio and budobs' peak
# memory. The whole program is to take at most 3 times cat's time; the figures measured are in
# README.md (budobs, Speed). The machine is shared: pin both with taskset and take medians.
#
#   bench/budobs_vs_cat.sh [RUNS]   (default 5)
#
# BUILD_DIR (default build-bench) is where the programs are built (Release). The budget file is
# kept in /tmp (BUDOBS_BENCH_FILE names another place) and made again only when its size
# changes; the model files go to a temporary folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
RUNS=${1:-5}
BUILD_DIR=${BUILD_DIR:-$root/build-bench}
export BUDOBS_BENCH_FILE=${BUDOBS_BENCH_FILE:-/tmp/budobs_budget_bench.cbc}
cmake -S "$root" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOOLKIT_BENCH=ON \
  -DTOOLKIT_TESTS=OFF >/dev/null
cmake --build "$BUILD_DIR" --target budobs budobs_budget_bench >/dev/null
# The benchmark makes the budget file when it is missing, and gives the reader's own figures.
"$BUILD_DIR/bench/budobs_budget_bench" | tail -1

work=$(mktemp -d /tmp/budobs_vs_cat.XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work"
NCOL=500 NROW=400 NLAY=8 STEPS=37
cat > run.nam <<NAM
LIST 6 run.lst
BAS6 1 run.ba6
DIS 11 run.dis
WEL 12 run.wel
DATA(BINARY) 50 $BUDOBS_BENCH_FILE
NAM
: > run.wel
{
  echo "$NLAY $NROW $NCOL 1 4 2"
  for ((k = 0; k < NLAY; k++)); do printf '0 '; done
  printf '\nCONSTANT 10.0\nCONSTANT 10.0\nCONSTANT 100.0\n'
  for ((k = 0; k < NLAY; k++)); do echo "CONSTANT $((90 - 10 * k)).0"; done
  echo "$STEPS. $STEPS 1.0 TR"
} > run.dis
# IBOUND: zones of 50 x 50 cells, 80 a layer, numbered from 1; column 1 of layer 1 is a
# constant head (-zone).
awk -v C=$NCOL -v R=$NROW -v L=$NLAY 'BEGIN {
  print "FREE"
  for (k = 0; k < L; k++) {
    print "INTERNAL 1 (FREE) 0"
    for (i = 0; i < R; i++) {
      line = ""
      for (j = 0; j < C; j++) {
        z = k * 80 + int(i / 50) * 10 + int(j / 50) + 1
        if (k == 0 && j == 0) z = -z
        line = line z " "
      }
      print line
    }
  }
  print "-999.0"
  for (k = 0; k < L; k++) print "CONSTANT 50.0"
}' > run.ba6
# 160 definitions: the flow between a zone and its eastern and lower neighbours, and the wells.
awk 'BEGIN {
  for (d = 1; d <= 160; d++) {
    z = (d * 37) % 560 + 1
    print "NAME: OBS_" d " MULTIPLY: 1.0"
    print z " " (z + 1) " IN"
    print z " " (z + 80) " OUT"
    print "WEL " z " IN"
  }
}' > defs.txt
# 5000 observations spread over the 37 days from 1 January 2000.
awk 'BEGIN {
  for (n = 0; n < 5000; n++) {
    d = 1 + (n * 7) % 37; h = n % 24
    printf "OBS_%d 01/%02d/2000 %02d:30:00 %.3f\n", 1 + n % 160, d, h, n * 0.01
  }
}' > series.txt
printf '01/01/2000 00:00:00\nnone.txt\ndefs.txt\nseries.txt\nout.txt\n' > answers.txt

now() { date +%s.%N; }
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
cat "$BUDOBS_BENCH_FILE" > /dev/null # warms the cache
: > cat.times
: > budobs.times
for ((r = 0; r < RUNS; r++)); do
  t0=$(now); cat "$BUDOBS_BENCH_FILE" > /dev/null; t1=$(now)
  echo "$t1 - $t0" | bc -l >> cat.times
  t0=$(now); "$BUILD_DIR/bin/budobs" run.nam < answers.txt > console.txt; t1=$(now)
  echo "$t1 - $t0" | bc -l >> budobs.times
done
[ "$(wc -l < out.txt)" -eq 5000 ] || { echo "budobs wrote $(wc -l < out.txt) lines" >&2; exit 1; }
peak=unknown
if [ -x /usr/bin/time ]; then
  peak=$(/usr/bin/time -f %M "$BUILD_DIR/bin/budobs" run.nam < answers.txt 2>&1 >/dev/null |
         tail -1)
  peak="$((peak / 1024)) MB"
fi
cat_s=$(median < cat.times)
budobs_s=$(median < budobs.times)
printf 'budget file: %s (%s bytes)\n' "$BUDOBS_BENCH_FILE" "$(stat -c %s "$BUDOBS_BENCH_FILE")"
printf 'cat:    %.3f s (median of %d)\n' "$cat_s" "$RUNS"
printf 'budobs: %.3f s (median of %d), peak memory %s\n' "$budobs_s" "$RUNS" "$peak"
printf 'ratio budobs / cat: %.2f\n' "$(echo "$budobs_s / $cat_s" | bc -l)"
