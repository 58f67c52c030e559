#!/usr/bin/env bash
# obsdiff with the default answers: writes the difference observations defined in
# Pcomp_JP8-11_.WLdiffOBSdefine.txt to Pcomp_JP8-11_.WL-DIFFsimulated.txt.
set -euo pipefail
printf '\n\n\n\n' | "$BIN/obsdiff"
