#!/usr/bin/env bash
# hsuarrays on the bundled unit-code map: first the unit extents, then the per-layer arrays
# of hydraulic conductivity with a multiplier.
set -euo pipefail
printf 'hsu_codes.txt\n\nhsu_extent_\n.txt\n' | "$BIN/hsuarrays"
printf 'hsu_codes.txt\nhsu_k0001.txt\nhsu_k0002.txt\nhsu_k0003.txt\n\nhsu_kx_\n.txt\nhsu_mult.txt\n' |
  "$BIN/hsuarrays"
