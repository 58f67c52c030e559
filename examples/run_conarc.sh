#!/usr/bin/env bash
# conarc on the example head file HSKT.heads (2 layers, 6 columns by 5 rows; layer 2 has a dry
# cell) on the grid INPUT_HSKT.gr2.txt, with the levels of the [HEADS] section of contour.def:
# every record is processed, giving l001_sp0001_ts0001_heads.ci and .ARC.ci, and the same for
# layer 2.
set -euo pipefail
printf '\nBINARY\nheads\n\n' | "$BIN/conarc"
