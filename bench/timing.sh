# Whole-process timing for the comparison scripts (sourced by side_by_side.sh and scaling.sh).
#   measure NAME COMMAND...      names a command (run in the current folder)
#   run_paired RUNS NAME...      runs the named commands in turn, RUNS rounds, pinned to $CPU
#   report NAME [PEER...]        medians of NAME, and of each PEER with NAME's ratio to it
# Each run records its wall time (from the shell's clock), its CPU time (user + system) and
# its peak resident memory (GNU time).
declare -A TIMED_COMMANDS TIMED_FOLDERS TIMED_WALL TIMED_CPU TIMED_PEAK

measure() {
  local name=$1
  shift
  TIMED_COMMANDS[$name]=$(printf '%q ' "$@")
  TIMED_FOLDERS[$name]=$PWD
  TIMED_WALL[$name]=""
  TIMED_CPU[$name]=""
  TIMED_PEAK[$name]=""
}

run_timed() {
  local name=$1 record start end
  record=$(mktemp)
  start=$EPOCHREALTIME
  (cd "${TIMED_FOLDERS[$name]}" &&
    eval "taskset -c ${CPU:-2} /usr/bin/time -f '%U %S %M' -o $record ${TIMED_COMMANDS[$name]}" \
      >/dev/null 2>&1) || { echo "$name failed" >&2; rm -f "$record"; return 1; }
  end=$EPOCHREALTIME
  read -r user system peak <"$record"
  rm -f "$record"
  TIMED_WALL[$name]+="$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }') "
  TIMED_CPU[$name]+="$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.2f", u + s }') "
  TIMED_PEAK[$name]+="$peak "
}

run_paired() {
  local runs=$1 round name
  shift
  for ((round = 0; round < runs; ++round)); do
    for name in "$@"; do run_timed "$name"; done
  done
}

median_of() {
  tr ' ' '\n' | grep -v '^$' | sort -g |
    awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

timed_line() {
  local name=$1 wall cpu peak
  wall=$(median_of <<<"${TIMED_WALL[$name]}")
  cpu=$(median_of <<<"${TIMED_CPU[$name]}")
  peak=$(median_of <<<"${TIMED_PEAK[$name]}")
  printf '   %-18s wall %8.3f s   cpu %6.2f s   peak %7.1f MB' "$name" "$wall" "$cpu" \
    "$(awk -v k="$peak" 'BEGIN { print k / 1024 }')"
}

report() {
  local first=$1 peer ours theirs
  shift
  echo "$(timed_line "$first")"
  ours=$(median_of <<<"${TIMED_WALL[$first]}")
  for peer in "$@"; do
    theirs=$(median_of <<<"${TIMED_WALL[$peer]}")
    echo "$(timed_line "$peer")   $first/$peer $(awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "%.2f", a / b }')"
  done
}

report_note() {
  local name=$1
  shift
  echo "   ($name: $(median_of <<<"${TIMED_WALL[$name]}") s $*)"
}
