#!/usr/bin/env bash
# Full screen and the settings window as they open, and what full screen costs
# while it shows: tools/measure/opens.sh [seconds] (default 15 s per CPU window).
# One new user (fresh XDG folders) under its own Xvfb and private session bus; the
# steps and what each figure means: tools/measure/opens.py.
# tools/measure/opens.sh 0 RUNS: full screen's opening alone, in RUNS runs of Mivaro,
# with the median and the worst of each figure. The longest stall of one run swings
# with the machine's load (the main thread waits for a core, and for the X server and
# the painter's threads, which wait for one too); the busiest stretch, the thread's own
# work, much less.
# tools/measure/opens.sh 0 RUNS work: the opening's CPU time on the main thread and the
# others, and the main thread's waits, over RUNS runs (counts the load changes far less).
# tools/measure/opens.sh SECONDS 0 rest: full screen at rest alone (its CPU windows with
# the radio on and off), as tools/measure/rest-ab.sh runs it.
# MIVARO_MUSIC_LIBRARY is passed on; MIVARO_BIN runs another build (default build/).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-15}
runs=${2:-}
mode=${3:-}
app=${MIVARO_BIN:-$root/build/src/mivaro}
[ -x "$app" ] || { echo "no build at $app" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config" "$work/data" "$work/cache" "$work/runtime"
chmod 700 "$work/runtime"
mkdir -p "$work/config" && printf 'XDG_MUSIC_DIR="%s"\n' "$work/config/Music" > "$work/config/user-dirs.dirs"  # a music folder of its own, never the developer's
XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime" \
  xvfb-run -a -s "-screen 0 1440x900x24" dbus-run-session -- python3 "$root/tools/measure/opens.py" "$app" "$seconds" $runs $mode
