#!/usr/bin/env bash
# Scaling (a measurement, not a test): conarc and headsplit at three sizes each, as whole
# processes pinned to one core; prints the medians of the wall time, the CPU time and the peak
# memory at each size, so that it shows how they grow (conarc's memory with the grid only,
# headsplit's not at all). Where gdal_contour is installed, conarc's ratio to it is shown too.
#
#   bench/scaling.sh [RUNS]   (default 5)
#
# BUILD_DIR (default build-bench) is where the programs are built (Release); CPU (default 2)
# is the core the runs are pinned to. GNU time is installed when missing (needs root). The
# files go to a temporary folder in /dev/shm where there is one, so the disk does not enter
# the figures (headsplit writes about four bytes of text for each byte it reads).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
RUNS=${1:-5}
CPU=${CPU:-2}
BUILD_DIR=${BUILD_DIR:-$root/build-bench}
if [ ! -x /usr/bin/time ]; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq time >/dev/null
fi
cmake -S "$root" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOOLKIT_BENCH=ON \
  -DTOOLKIT_TESTS=OFF >/dev/null
cmake --build "$BUILD_DIR" --target conarc headsplit bench_inputs >/dev/null
BIN=$BUILD_DIR/bin
base=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && base=/dev/shm
work=$(mktemp -d "$base/scaling.XXXXXX")
trap 'rm -rf "$work"' EXIT
source "$root/bench/timing.sh"
gdal=0
command -v gdal_contour >/dev/null 2>&1 && gdal=1

echo "== conarc, levels 1 to 355, $RUNS runs on core $CPU"
for size in "105 103" "210 206" "419 411"; do
  read -r ncol nrow <<<"$size"
  folder=$work/conarc_${ncol}x$nrow
  "$BUILD_DIR/bench/bench_inputs" contour "$folder" "$ncol" "$nrow"
  cd "$folder"
  measure "conarc_${ncol}x$nrow" sh -c "$BIN/conarc < answers > stdout"
  if [ $gdal = 1 ]; then
    measure "gdal_${ncol}x$nrow" sh -c 'rm -f lines.*; gdal_contour -q -a elev -i 1 surface.bil lines.shp'
    run_paired "$RUNS" "conarc_${ncol}x$nrow" "gdal_${ncol}x$nrow"
    report "conarc_${ncol}x$nrow" "gdal_${ncol}x$nrow"
  else
    run_paired "$RUNS" "conarc_${ncol}x$nrow"
    report "conarc_${ncol}x$nrow"
  fi
  points=$(($(wc -l <l001_sp0001_ts0001_hds.ci) - 2 - $(grep -c 'label =' stdout)))
  echo "   ($(grep -c 'label =' stdout) lines, $points points, $(du -m l001_sp0001_ts0001_hds.ci | cut -f1) MB Arc file)"
done

echo "== headsplit, records of 345 x 500 values in (300G15.7), $RUNS runs on core $CPU"
for records in 15 50 153; do
  folder=$work/headsplit_$records
  "$BUILD_DIR/bench/bench_inputs" heads "$folder" 345 500 "$records"
  cd "$folder"
  measure "headsplit_$records" sh -c "$BIN/headsplit < answers > /dev/null"
  run_paired "$RUNS" "headsplit_$records"
  report "headsplit_$records"
  values=$((records * 345 * 500))
  wall=$(median_of <<<"${TIMED_WALL[headsplit_$records]}")
  echo "   ($values values, $(du -m heads.hds | cut -f1) MB head file:" \
    "$(awk -v n="$values" -v t="$wall" 'BEGIN { printf "%.1f", n / t / 1e6 }') million values/s)"
done
