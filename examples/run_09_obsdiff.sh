#!/usr/bin/env bash
# Step 9, differences: obsdiff forms the differences of Pcomp_JP8-11_.WLdiffOBSdefine.txt from
# Pcomp_JP8-11_.WLsimulated.txt and writes them to Pcomp_JP8-11_.WL-DIFFsimulated.txt.
set -euo pipefail
printf '\n\n\n\n' | "$BIN/obsdiff"
