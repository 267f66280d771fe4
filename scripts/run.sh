#!/usr/bin/env bash
# Installs what is missing, builds Mivaro and starts it: on the music folder given as
# the first argument (or named by MIVARO_MUSIC_FOLDER), else on its built-in library.
# Usage: run.sh [music folder] [arguments for mivaro…]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh run
bash scripts/build.sh mivaro
if [ $# -gt 0 ] && [ -d "$1" ]; then
  export MIVARO_MUSIC_FOLDER="$1"
  shift
fi
exec ./build/src/mivaro "$@"
