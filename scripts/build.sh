#!/usr/bin/env bash
# Configures and builds Mivaro in build/. Extra arguments are ninja targets.
set -euo pipefail
cd "$(dirname "$0")/.."

# Paths below the checkout reach the compiler cache relative to it, so every clone
# of the project shares one cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"

[ -f build/build.ninja ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -- "$@"
