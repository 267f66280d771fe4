#!/usr/bin/env bash
# Configures and builds Mivaro in build/. Extra arguments are ninja targets.
set -euo pipefail
cd "$(dirname "$0")/.."

# The compiler cache's settings come with the build: build/ccache-launcher.sh.
[ -f build/build.ninja ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -- "$@"
