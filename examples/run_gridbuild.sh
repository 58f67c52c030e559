#!/usr/bin/env bash
# gridbuild on the root GB_EX: the head series GB_EX1 to GB_EX3 (GB_EX1 and GB_EX3 from the
# lower left, GB_EX2 from the upper left) into GB_EX.BINARY.heads, the grid file GB_EX.GR3.txt
# (5 columns, 4 rows, 3 layers) into the echo file TEMP_GridFile.txt and the model files
# GB_EX.NAME, .LIST.txt, .BAS6.txt, .DIS.txt, .BCF6.txt and .OC.txt (three stress periods).
# headsplit then splits the head file again, into GB_EX_H01.txt to GB_EX_H03.txt (the heads
# of time 3, layer 1 the top layer, row 1 the north row).
set -euo pipefail
printf 'GB_EX\n' | "$BIN/gridbuild"
printf 'GB_EX_H\n.txt\nGB_EX.BINARY.heads\n' | "$BIN/headsplit"
