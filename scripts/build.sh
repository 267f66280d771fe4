#!/usr/bin/env bash
# Configures and builds Mivaro in build/. Extra arguments go to ninja (targets, -jN);
# MIVARO_JOBS=N sets the number of parallel compiles (ninja's default: cores + 2).
set -euo pipefail
cd "$(dirname "$0")/.."

# The compiler cache's settings come with the build: build/ccache-launcher.sh.
[ -f build/build.ninja ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -- ${MIVARO_JOBS:+-j"$MIVARO_JOBS"} "$@"
