#!/usr/bin/env bash
# Installs what is missing, builds Mivaro and starts it: on the music folder given as
# the first argument (or named by MIVARO_MUSIC_FOLDER), else on the user's music folder
# (the desktop's; the built-in demo library while it holds no song).
# Usage: run.sh [music folder] [arguments for mivaro…]
# A first argument that does not begin with "-" is the music folder: one that is no
# folder (mistyped, a drive not mounted) ends the script before anything starts.
set -euo pipefail
# Read where the script was started: a relative folder is the caller's.
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then
  if [ ! -d "$1" ]; then
    echo "run.sh: the music folder \"$1\" is no folder" >&2
    exit 2
  fi
  MIVARO_MUSIC_FOLDER="$(cd "$1" && pwd)"
  export MIVARO_MUSIC_FOLDER
  shift
fi
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh run
bash scripts/build.sh mivaro
exec ./build/src/mivaro "$@"
