#!/usr/bin/env bash
# confill on the example head file WXLM.hds (2 layers, 5 columns by 4 rows, 2 time steps) on
# the grid INPUT_WXLM.gr2.txt, with the default answers: the built-in colour table and every
# record processed. Without a CO key the levels are a quarter of the first record's range
# apart; each record gives one Polygon file, l001_sp0001_ts0001_hds.ci to
# l002_sp0001_ts0002_hds.ci.
set -euo pipefail
printf '\nb\nhds\n\n\n' | "$BIN/confill"
