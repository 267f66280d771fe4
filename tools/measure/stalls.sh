#!/usr/bin/env bash
# Runs Mivaro as a new user for a while and tells the main thread's longest stall
# after the first frame and the memory it took: tools/measure/stalls.sh [seconds]
# Under its own Xvfb and private session bus, with MIVARO_STALL_PROBE (a report of
# the longest stall every 5 s on standard error). MIVARO_MUSIC_LIBRARY is passed on
# (tools/measure/big-library.py makes a large one); MIVARO_BIN runs another build.
# Nothing here reaches the network, so web artwork searches fail as offline.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-60}
app=${MIVARO_BIN:-$root/build/src/mivaro}
[ -x "$app" ] || { echo "no build at $app" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/run.sh" <<INNER
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "\$XDG_RUNTIME_DIR" && chmod 700 "\$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb MIVARO_STALL_PROBE=1
"$app" 2> "$work/stderr" &
app=\$!
# The radio on, as a listener would have it.
sleep 2
dbus-send --session --type=signal / com.tolvanhurst.mivaro.play || true
sleep $seconds
grep -E '^(VmHWM|VmRSS)' /proc/\$app/status > "$work/memory"
kill \$app
wait \$app || true
INNER
xvfb-run -a -s "-screen 0 1440x900x24" dbus-run-session -- bash "$work/run.sh" 2>/dev/null
echo "stall reports (every 5 s, in ms):"
grep -o 'longest [0-9.]* ms' "$work/stderr" | awk '{print $2}' | tr '\n' ' '; echo
grep -o 'longest [0-9.]* ms' "$work/stderr" | awk '{ if ($2 > max) max = $2 } END { printf "longest stall: %.1f ms\n", max }'
sed 's/^/memory: /' "$work/memory"
