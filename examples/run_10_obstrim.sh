#!/usr/bin/env bash
# Step 10, lower bounds: obstrim rewrites Pcomp_HSKT.WLsimulated.txt, its LS values raised to their
# measured values in Pcomp_HSKT.WLmeasured.txt where they lie below them.
set -euo pipefail
printf '\n\n\n\n' | "$BIN/obstrim"
