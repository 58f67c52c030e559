#!/usr/bin/env bash
# postobs with its default answers: posts the head residuals of the bundled PEST run.
set -euo pipefail
printf '\n\n\n' | "$BIN/postobs"
