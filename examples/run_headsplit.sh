#!/usr/bin/env bash
# headsplit on the example head file WXLM.hds (2 layers, 5 columns by 4 rows, 2 time steps):
# prefix WXLM_H, suffix .txt, giving WXLM_H01.txt and WXLM_H02.txt (the arrays of the second
# time step, since the file holds all layers of one step before the next).
set -euo pipefail
printf 'WXLM_H\n.txt\nWXLM.hds\n' | "$BIN/headsplit"
