#!/usr/bin/env bash
# What the main thread waits for outside its event loop, over the radio's first
# tunes: tools/measure/main-waits.sh [runs] [heard.sh options]
# Runs tools/measure/heard.sh 12 (by default --no-device: a new user's first start,
# no plugin registry and no sound server) `runs` times (6 by default) with
# tools/measure/main-waits.py watching the main thread, and tells for each run its
# waits of 8 ms or more outside the event loop's poll: the system call, for a lock the
# mapping that holds it (the dynamic loader's is in ld-linux), and the main thread's
# stack then; and in how many runs the main thread waited so, and on the dynamic
# loader's lock. Such a wait is the main thread's own stall, which the stall probe
# cannot tell from work. MIVARO_BIN runs another build; WAITS_KEEP=DIR keeps each run's
# watch there. Needs eu-stack (elfutils) and what heard.sh needs.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
runs=${1:-6}
shift || true
options=("$@")
[ ${#options[@]} -gt 0 ] || options=(--no-device)
app=${MIVARO_BIN:-$root/build/src/mivaro}
[ -x "$app" ] || { echo "no build at $app" >&2; exit 1; }
command -v eu-stack >/dev/null || { echo "main-waits.sh needs eu-stack (elfutils)" >&2; exit 1; }
app=$(realpath "$app")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

waited=0 loader=0
for run in $(seq 1 "$runs"); do
  MIVARO_BIN="$app" bash "$root/tools/measure/heard.sh" 12 "${options[@]}" > "$work/heard-$run" 2>&1 &
  heard=$!
  pid=
  for _ in $(seq 1 1000); do
    pid=$(pgrep -f -x "$app" | head -1 || true)
    [ -n "$pid" ] && break
    sleep 0.01
  done
  if [ -z "$pid" ]; then wait $heard || true; echo "run $run: the program did not start" >&2; continue; fi
  python3 "$root/tools/measure/main-waits.py" "$pid" "$work/watch-$run"
  wait $heard || true
  [ -n "${WAITS_KEEP:-}" ] && mkdir -p "$WAITS_KEEP" && cp "$work/watch-$run" "$WAITS_KEEP/"
  echo "run $run:"
  if grep -q "WAIT of" "$work/watch-$run"; then
    waited=$((waited + 1))
    grep -q "the lock is in .*ld-linux" "$work/watch-$run" && loader=$((loader + 1))
    # Each wait, its lock, and the main thread's stack as eu-stack found it.
    awk -v pid="$pid" '
      /WAIT of/ { print "  " $0; inwait = 1; next }
      inwait && /the lock is in/ { print "  " $0 }
      /^TID / { instack = ($2 == pid ":") ; n = 0; next }
      instack && n < 12 { print "      " $0; n++ }
      /waited/ { print "  " $0 }' "$work/watch-$run"
  else
    echo "  no wait of 8 ms or more outside the event loop"
  fi
done
echo "runs whose main thread waited 8 ms or more outside its event loop: $waited of $runs"
echo "runs whose main thread waited 8 ms or more on the dynamic loader's lock: $loader of $runs"
