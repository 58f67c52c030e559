#!/usr/bin/env bash
# Step 5, contour lines: conarc traces the heads of step 3 (HSKT.heads) on INPUT_HSKT.gr2.txt at the
# levels of contour.def's [HEADS] into l00k_sp0001_ts0001_heads.ci and .ARC.ci.
set -euo pipefail
printf '\nBINARY\nheads\n\n' | "$BIN/conarc"
