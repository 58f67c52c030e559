#!/usr/bin/env bash
# budobs with the default answers: the model run of INPUT_QT.NAME.txt (its budget file QT.cbc
# stands in for the flow model's run), the reference time 01/01/1968 00:01:00, the zone
# changes, definitions and measured flows of Pcomp_QT.BudOBS*.txt; it writes the simulated
# flows to Pcomp_QT.BudOBSsimulated.txt and its listing to ZZZ_QT.lst.
set -euo pipefail
printf '\n\n\n\n\n\n' | "$BIN/budobs" >/dev/null
