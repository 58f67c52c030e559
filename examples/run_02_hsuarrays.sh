#!/usr/bin/env bash
# Step 2, layer properties: hsuarrays maps the units of hsu_codes.txt (a grid of its own) as extents
# hsu_extent_*.txt, then as conductivities hsu_kx_*.txt (from hsu_k000*.txt, hsu_mult.txt).
set -euo pipefail
printf 'hsu_codes.txt\n\nhsu_extent_\n.txt\n' | "$BIN/hsuarrays"
printf 'hsu_codes.txt\nhsu_k0001.txt\nhsu_k0002.txt\nhsu_k0003.txt\n\nhsu_kx_\n.txt\nhsu_mult.txt\n' |
  "$BIN/hsuarrays"
