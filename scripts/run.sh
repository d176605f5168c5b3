#!/usr/bin/env bash
# The README's first command: set up, build and run vozaviv.
# Arguments are handed to vozaviv (the number of prophecies).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
exec "${BUILD:-build}/bin/vozaviv" "$@"
