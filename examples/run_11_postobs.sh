#!/usr/bin/env bash
# Step 11, residuals: postobs posts the head residuals of pest_hskt.res at the places of
# PEST_HSKT.Hcond01.PP.txt, as Get_post.PP-K1.txt says, into l001_ and l002_sp0001.res.txt.
set -euo pipefail
printf '\n\n\n' | "$BIN/postobs"
