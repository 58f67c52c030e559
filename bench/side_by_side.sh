#!/usr/bin/env bash
# Side by side (a measurement, not a test): conarc against gdal_contour (writing a shapefile)
# and contourpy (serial, the lines of each level) on the same grid, and confill against
# contourpy's filled contours. Every tool runs as a whole process, pinned to one core, RUNS
# times in turn with the others (paired runs); the medians of the wall times, of the CPU times
# (user + system) and of the peak memory are printed with the ratio to the peer.
#
#   bench/side_by_side.sh [RUNS]            (default 7)
#   NCOL=210 NROW=206 bench/side_by_side.sh (another grid; default 419 x 411, conarc's capacity)
#
# BUILD_DIR (default build-bench) is where the programs are built (Release); CPU (default 2)
# is the core the runs are pinned to. The peers (gdal-bin, python3-contourpy) and GNU time are
# installed from the distribution's packages when missing, which needs root. The inputs go to
# a temporary folder in /dev/shm where there is one, so the disk does not enter the figures.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
RUNS=${1:-7}
NCOL=${NCOL:-419}
NROW=${NROW:-411}
FILL_SIZE=${FILL_SIZE:-550}
CPU=${CPU:-2}
BUILD_DIR=${BUILD_DIR:-$root/build-bench}
PYTHON=/usr/bin/python3

missing=()
command -v gdal_contour >/dev/null 2>&1 || missing+=(gdal-bin)
"$PYTHON" -c 'import contourpy' >/dev/null 2>&1 || missing+=(python3-contourpy)
[ -x /usr/bin/time ] || missing+=(time)
command -v taskset >/dev/null 2>&1 || missing+=(util-linux)
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi

cmake -S "$root" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOOLKIT_BENCH=ON \
  -DTOOLKIT_TESTS=OFF >/dev/null
cmake --build "$BUILD_DIR" --target conarc confill bench_inputs >/dev/null
BIN=$BUILD_DIR/bin

base=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && base=/dev/shm
work=$(mktemp -d "$base/side_by_side.XXXXXX")
trap 'rm -rf "$work"' EXIT
source "$root/bench/timing.sh"

# contourpy as a whole process: lines (levels FROM..TO) or filled bands (COUNT bands of STEP
# from FROM) of the surface.
cat >"$work/contourpy_run.py" <<'PY'
import sys
import numpy as np
import contourpy
path, ncol, nrow, mode, first, last, step = sys.argv[1:8]
ncol, nrow = int(ncol), int(nrow)
first, last, step = float(first), float(last), float(step)
z = np.fromfile(path, dtype="<f4").reshape(nrow, ncol)[::-1]  # rows from the south
x = 50.0 + 100.0 * np.arange(ncol)
y = 50.0 + 100.0 * np.arange(nrow)
points = 0
if mode == "lines":
    gen = contourpy.contour_generator(x, y, z, name="serial", line_type="Separate")
    level = first
    while level <= last:
        points += sum(len(line) for line in gen.lines(level))
        level += step
else:
    gen = contourpy.contour_generator(x, y, z, name="serial", fill_type="OuterOffset")
    lower = first
    while lower < last:
        polygons, offsets = gen.filled(lower, lower + step)
        points += sum(len(p) for p in polygons)
        lower += step
print(points)
PY

echo "== conarc, $NCOL x $NROW grid, levels 1 to 355, $RUNS paired runs on core $CPU"
"$BUILD_DIR/bench/bench_inputs" contour "$work/lines" "$NCOL" "$NROW"
cd "$work/lines"
measure conarc sh -c "$BIN/conarc < answers > stdout"
measure gdal_contour sh -c 'rm -f lines.*; gdal_contour -q -a elev -i 1 surface.bil lines.shp'
measure contourpy "$PYTHON" ../contourpy_run.py surface.bil "$NCOL" "$NROW" lines 1 355 1
measure python_start "$PYTHON" -c "import numpy, contourpy"
run_paired "$RUNS" conarc gdal_contour contourpy python_start
echo "   lines: $(grep -c 'label =' stdout) (gdal_contour: $(ogrinfo -so lines.shp lines 2>/dev/null | sed -n 's/Feature Count: //p'))"
report conarc gdal_contour contourpy
report_note python_start "of contourpy's time: Python start-up and imports"

echo "== confill, $FILL_SIZE x $FILL_SIZE grid, 25 levels, $RUNS paired runs on core $CPU"
"$BUILD_DIR/bench/bench_inputs" contour "$work/zones" "$FILL_SIZE" "$FILL_SIZE"
cd "$work/zones"
mv HSKT.hds WXLM.hds # confill's default names
mv INPUT_HSKT.gr2.txt INPUT_WXLM.gr2.txt
# 25 levels 15, 30, ..., 375 between the bands; the colour table is the program's default.
levels=$(seq -s ' ' 15 15 375)
printf '[]\nCO = %s\n' "$levels" >contour.def
printf '\nb\nhds\n\n\n' >answers
measure confill sh -c "$BIN/confill < answers > stdout"
measure contourpy_filled "$PYTHON" ../contourpy_run.py surface.bil "$FILL_SIZE" "$FILL_SIZE" filled 0 390 15
run_paired "$RUNS" confill contourpy_filled
report confill contourpy_filled
