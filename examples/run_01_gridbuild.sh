#!/usr/bin/env bash
# Step 1, the model: gridbuild (root GB_EX) turns the head series GB_EX1-3 into GB_EX.BINARY.heads
# and the grid file GB_EX.GR3.txt (5 x 4 cells, 3 layers) into the GB_EX.* model files.
set -euo pipefail
printf 'GB_EX\n' | "$BIN/gridbuild"
