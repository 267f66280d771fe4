#!/usr/bin/env bash
# Configures and builds Mivaro in build/. Extra arguments are ninja targets.
set -euo pipefail
cd "$(dirname "$0")/.."

# Precompiled headers and ccache get along only with these.
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"

[ -f build/build.ninja ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -- "$@"
