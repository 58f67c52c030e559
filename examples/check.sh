#!/usr/bin/env bash
# Compares what ./run-example wrote in examples/out/ with the results kept in examples/expected/.
# A file of out/ that is new, or differs from the example file of the same name (a file the
# programs rewrite in place), must be in expected/ with the same bytes, and every file of
# expected/ must have been written. A GeoPackage is not the same bytes from one run to the next
# (it keeps the time it was written): it is compared by its content, its layers and features as
# ogrinfo (gdal-bin) lists them, kept in expected/ as NAME.gpkg.txt. Exits 1 and names the
# files when anything differs.
#   examples/check.sh           compare
#   examples/check.sh --update  keep the present results as the expected ones
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$here/out
expected=$here/expected
[ -d "$out" ] || { echo "no results in $out: run ./run-example first" >&2; exit 1; }

# The content of a GeoPackage: ogrinfo's listing without the lines that name the file.
content() {
  command -v ogrinfo >/dev/null ||
    { echo "ogrinfo (Debian's gdal-bin) is needed to compare the GeoPackages" >&2; exit 1; }
  ogrinfo -ro -al -nomd "$1" | grep -v -e '^INFO: Open of' -e '^ *using driver'
}

# The name a result is kept under in expected/.
kept_as() {
  case $1 in
  *.gpkg) echo "$1.txt" ;;
  *) echo "$1" ;;
  esac
}

written() { # the files of out/ that the run made or changed
  local name
  for path in "$out"/*; do
    [ -f "$path" ] || continue
    name=$(basename "$path")
    if [ ! -f "$here/$name" ] || ! cmp -s "$path" "$here/$name"; then echo "$name"; fi
  done
}

if [ "${1:-}" = "--update" ]; then
  rm -rf "$expected"
  mkdir "$expected"
  written | while read -r name; do
    case $name in
    *.gpkg) content "$out/$name" >"$expected/$name.txt" ;;
    *) cp "$out/$name" "$expected/" ;;
    esac
  done
  echo "kept $(ls "$expected" | wc -l) result files in $expected"
  exit 0
fi

# A comparison of nothing passes nothing: there must be expected results, and results.
[ -n "$(ls -A "$expected" 2>/dev/null)" ] ||
  { echo "no expected results in $expected" >&2; exit 1; }
[ -n "$(written)" ] || { echo "the run wrote no results in $out" >&2; exit 1; }

status=0
while read -r name; do
  kept=$(kept_as "$name")
  if [ ! -f "$expected/$kept" ]; then
    echo "not expected: $name" >&2; status=1
  elif [ "$kept" != "$name" ]; then
    if ! content "$out/$name" | cmp -s - "$expected/$kept"; then
      echo "differs from examples/expected: $name (its content, $kept)" >&2
      content "$out/$name" | diff "$expected/$kept" - | head -10 >&2 || true
      status=1
    fi
  elif ! cmp -s "$out/$name" "$expected/$name"; then
    echo "differs from examples/expected: $name" >&2
    diff "$expected/$name" "$out/$name" | head -10 >&2 || true
    status=1
  fi
done < <(written)
for path in "$expected"/*; do
  name=$(basename "$path")
  case $name in *.gpkg.txt) name=${name%.txt} ;; esac
  [ -f "$out/$name" ] || { echo "not written: $name" >&2; status=1; }
done
if [ $status -eq 0 ]; then
  echo "All $(ls "$expected" | wc -l) result files are as expected (examples/expected/)."
fi
exit $status
