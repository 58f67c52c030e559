#!/usr/bin/env bash
# Runs the bundled example study: the steps run_01_*.sh to run_13_*.sh in the order of their
# numbers, each program with its default answers where they fit.
# Usage: examples/run.sh BIN_FOLDER   (the folder holding the built programs)
# The programs run in examples/out/, a fresh copy of the example files. A step that fails, or
# whose programs write anything on standard error, fails the run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
BIN=$(cd "${1:?usage: examples/run.sh BIN_FOLDER}" && pwd)
export BIN
rm -rf "$here/out"
mkdir "$here/out"
find "$here" -maxdepth 1 -type f ! -name '*.sh' -exec cp {} "$here/out/" \;
cd "$here/out"
# A correct run writes nothing on standard error: a step whose programs do fails the run.
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
steps=0
for script in "$here"/run_*.sh; do
  [ -e "$script" ] || continue
  echo "== $(basename "$script" .sh | sed 's/^run_//')"
  bash "$script" 2>"$errors" || { cat "$errors" >&2; exit 1; }
  if [ -s "$errors" ]; then
    echo "$(basename "$script") wrote on standard error:" >&2
    cat "$errors" >&2
    exit 1
  fi
  steps=$((steps + 1))
done
# An example that runs no step checks nothing.
[ "$steps" -gt 0 ] || { echo "no steps (run_*.sh) in $here" >&2; exit 1; }
