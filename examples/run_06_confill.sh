#!/usr/bin/env bash
# Step 6, filled zones: confill outlines the heads of step 3 (WXLM.hds) on INPUT_WXLM.gr2.txt
# between the levels of contour.def's [HDS], in heads_colors.txt, into l00k_sp0001_ts0001_hds.ci.
set -euo pipefail
printf '\nb\nhds\nheads_colors.txt\n\n' | "$BIN/confill"
