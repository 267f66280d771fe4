#!/usr/bin/env bash
# Configures and builds Mivaro in build/. Extra arguments are ninja targets.
set -euo pipefail
cd "$(dirname "$0")/.."

# Paths below the checkout reach the compiler cache relative to it, so every clone
# of the project shares one cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
# Debug builds name their build folder; the cache must not, or no other clone hits.
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"

[ -f build/build.ninja ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -- "$@"
