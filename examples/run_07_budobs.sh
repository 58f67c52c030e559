#!/usr/bin/env bash
# Step 7, budget observations: budobs reads the model run INPUT_QT.NAME.txt (its QT.cbc made by the
# toolkit's budget writers) and Pcomp_QT.BudOBS*.txt into Pcomp_QT.BudOBSsimulated.txt.
set -euo pipefail
printf '\n\n\n\n\n\n' | "$BIN/budobs" >/dev/null
