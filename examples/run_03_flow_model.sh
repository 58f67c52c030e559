#!/usr/bin/env bash
# Step 3, the flow model's run (outside the toolkit): the head file of step 1 stands in for the
# heads it saves, copied to the names the contour programs look for (HSKT.heads, WXLM.hds).
set -euo pipefail
cp GB_EX.BINARY.heads HSKT.heads
cp GB_EX.BINARY.heads WXLM.hds
