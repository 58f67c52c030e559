#!/usr/bin/env bash
# Step 12, the maps: plotview draws per layer confill's zones (step 6), conarc's lines and labels
# (step 5) and postobs' residuals (step 11) into the pictures map_layer1.svg to map_layer3.svg.
set -euo pipefail
"$BIN/plotview" -o map_layer1.svg l001_sp0001_ts0001_hds.ci l001_sp0001_ts0001_heads.ci \
  l001_sp0001_ts0001_heads.ARC.ci l001_sp0001.res.txt
"$BIN/plotview" -o map_layer2.svg l002_sp0001_ts0001_hds.ci l002_sp0001_ts0001_heads.ci \
  l002_sp0001_ts0001_heads.ARC.ci l002_sp0001.res.txt
"$BIN/plotview" -o map_layer3.svg l003_sp0001_ts0001_hds.ci l003_sp0001_ts0001_heads.ci \
  l003_sp0001_ts0001_heads.ARC.ci
