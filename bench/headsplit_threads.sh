#!/usr/bin/env bash
# headsplit against its single-thread self (a measurement, not a test): the whole program
# splitting a head file of 10 million cells a time step (58 layers of 345 x 500) over several
# steps, pinned with taskset to 1, 2 and 8 cores and to every core the script may use. Prints
# the medians of the wall time, the CPU time and the peak memory, the values split a second,
# and each run's speed-up over one core; the text files of every run are compared with those
# of the single-core run, byte for byte.
#
#   bench/headsplit_threads.sh [RUNS]   (default 5)
#
# BUILD_DIR (default build-bench) is where the programs are built (Release); STEPS (default 6)
# is the number of time steps (58 records each, 40 MB of head file). The cores are taken from
# the script's own affinity, in order. GNU time is installed when missing (needs root). The
# files go to a temporary folder in /dev/shm where there is one, so that the disk does not
# enter the figures (headsplit writes about four bytes of text for each byte it reads).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
RUNS=${1:-5}
STEPS=${STEPS:-6}
LAYERS=58
BUILD_DIR=${BUILD_DIR:-$root/build-bench}
if [ ! -x /usr/bin/time ]; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq time >/dev/null
fi
cmake -S "$root" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOOLKIT_BENCH=ON \
  -DTOOLKIT_TESTS=OFF >/dev/null
cmake --build "$BUILD_DIR" --target headsplit headsplit_bench >/dev/null
base=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && base=/dev/shm
work=$(mktemp -d "$base/headsplit_threads.XXXXXX")
trap 'rm -rf "$work"' EXIT
source "$root/bench/timing.sh"

# The cores this script may run on, one a line, in order.
cores=()
while read -r core; do cores+=("$core"); done < <(
  taskset -pc $$ | sed 's/.*: //' | tr ',' '\n' |
    awk -F- '{ if (NF == 2) for (c = $1; c <= $2; ++c) print c; else print $1 }')
first_cores() { # N: the first N cores as a list for taskset -c
  local IFS=,
  echo "${cores[*]:0:$1}"
}
counts=(1)
for n in 2 8; do [ "$n" -lt "${#cores[@]}" ] && counts+=("$n"); done
counts+=("${#cores[@]}")
[ "${#cores[@]}" = 1 ] && counts=(1)

folder=$work/heads
"$BUILD_DIR/bench/headsplit_bench" --make-heads "$folder" "$LAYERS" "$STEPS"
values=$((LAYERS * STEPS * 345 * 500))
echo "== headsplit, $LAYERS layers x $STEPS steps of 345 x 500 values" \
  "($values values, $(du -m "$folder/heads.hds" | cut -f1) MB head file), $RUNS runs;" \
  "load average $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"
# Each core count splits in a folder of its own; its files are checked against one core's.
names=()
for n in "${counts[@]}"; do
  mkdir -p "$work/cores_$n"
  ln -s "$folder/heads.hds" "$work/cores_$n/heads.hds"
  cp "$folder/answers" "$work/cores_$n/answers"
  cd "$work/cores_$n"
  measure "cores_$n" sh -c "$BUILD_DIR/bin/headsplit < answers > /dev/null"
  names+=("cores_$n")
done
for ((round = 0; round < RUNS; ++round)); do
  for n in "${counts[@]}"; do
    CPU=$(first_cores "$n") run_timed "cores_$n"
  done
done
single=$(median_of <<<"${TIMED_WALL[cores_1]}")
for n in "${counts[@]}"; do
  wall=$(median_of <<<"${TIMED_WALL[cores_$n]}")
  same=same
  if [ "$n" != 1 ] && ! diff -rq --exclude=heads.hds "$work/cores_1" "$work/cores_$n" >/dev/null; then
    same=DIFFERENT
  fi
  echo "$(timed_line "cores_$n")  $(awk -v v="$values" -v t="$wall" -v s="$single" \
    'BEGIN { printf "%6.1f M values/s  x%.2f", v / t / 1e6, s / t }')  files $same"
done
