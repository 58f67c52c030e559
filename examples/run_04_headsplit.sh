#!/usr/bin/env bash
# Step 4, heads as text: headsplit splits the head file of step 1 into GB_EX_H01.txt to
# GB_EX_H03.txt (each the layer's array of time 3; layer 1 the top, row 1 the north row).
set -euo pipefail
printf 'GB_EX_H\n.txt\nGB_EX.BINARY.heads\n' | "$BIN/headsplit"
