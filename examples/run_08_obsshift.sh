#!/usr/bin/env bash
# Step 8, relative levels: obsshift rewrites Pcomp_YF52-KW.WLsimulated.txt, its DIFFER lines shifted
# by the offset of the SET_HEAD line above them (columns: Pcomp_YF52-KW.WL.ins.txt).
set -euo pipefail
printf '\n\n\n' | "$BIN/obsshift"
