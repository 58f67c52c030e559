#!/usr/bin/env bash
# obsshift with the default answers: rewrites Pcomp_YF52-KW.WLsimulated.txt in place, the
# DIFFER observations shifted by the offset of the SET_HEAD reference above them.
set -euo pipefail
printf '\n\n\n' | "$BIN/obsshift"
