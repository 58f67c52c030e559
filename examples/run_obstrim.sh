#!/usr/bin/env bash
# obstrim with the default answers: raises the simulated values of the LS observations in
# Pcomp_HSKT.WLsimulated.txt to their measured values where they lie below them.
set -euo pipefail
printf '\n\n\n\n' | "$BIN/obstrim"
