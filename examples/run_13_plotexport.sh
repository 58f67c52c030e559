#!/usr/bin/env bash
# Step 13, the maps for a GIS: plotexport writes per layer the files of step 12's maps, each a
# layer named after its file, into the GeoPackages map_layer1.gpkg to map_layer3.gpkg.
set -euo pipefail
"$BIN/plotexport" -o map_layer1.gpkg l001_sp0001_ts0001_hds.ci l001_sp0001_ts0001_heads.ci \
  l001_sp0001_ts0001_heads.ARC.ci l001_sp0001.res.txt
"$BIN/plotexport" -o map_layer2.gpkg l002_sp0001_ts0001_hds.ci l002_sp0001_ts0001_heads.ci \
  l002_sp0001_ts0001_heads.ARC.ci l002_sp0001.res.txt
"$BIN/plotexport" -o map_layer3.gpkg l003_sp0001_ts0001_hds.ci l003_sp0001_ts0001_heads.ci \
  l003_sp0001_ts0001_heads.ARC.ci
