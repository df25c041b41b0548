#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite. Safe to run again.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"

"$VORNIX_ROOT/scripts/install-deps.sh"
vornix_configure_and_build

# Editor tests need an X server; give them a virtual one when there is no display.
runner=()
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
    runner=(xvfb-run -a)
fi
cd "$VORNIX_BUILD"
"${runner[@]}" ctest --output-on-failure -j2
