#!/usr/bin/env bash
# A flood of control signals: tools/measure/flood.sh [command] [count] [seconds]
# (default toggleMini, 10000 signals spread over 4 s). Starts Mivaro for a new user
# (fresh XDG folders, xvfb-run, QT_QUICK_BACKEND=software, a private session bus),
# sends the signals from one process, then reports how long after the last one
# Mivaro answers a method call (reopen, twice: the panel ends as it was), its VmRSS
# before and after (after: 5 s past the answer), the mini flag in its settings, and
# how long it takes to end on SIGTERM. MIVARO_FLOOD_PATIENCE: the seconds to wait
# for an answer (default 600).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${MIVARO_BUILD_DIR:-$root/build}")
command=${1:-toggleMini} count=${2:-10000} seconds=${3:-4}
[ -x "$build/src/mivaro" ] || { echo "flood.sh: $build/src/mivaro is missing; build it first" >&2; exit 1; }
world=$(mktemp -d)
trap 'rm -rf "$world"' EXIT

cat > "$world/send.py" <<'PY'
import sys, time, dbus
command, count, seconds = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
bus = dbus.SessionBus()
start = time.monotonic()
for i in range(count):
    bus.send_message(dbus.lowlevel.SignalMessage("/", "com.tolvanhurst.mivaro", command))
    # Spread over the given time, in small batches.
    if i % 100 == 99:
        pause = start + seconds * (i + 1) / count - time.monotonic()
        if pause > 0:
            time.sleep(pause)
bus.flush()
PY

cat > "$world/one.sh" <<'INNER'
build=$1 home=$2 command=$3 count=$4 seconds=$5
mkdir -p "$home/config" && printf 'XDG_MUSIC_DIR="%s"\n' "$home/config/Music" > "$home/config/user-dirs.dirs"  # a music folder of its own, never the developer's
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
       XDG_RUNTIME_DIR="$home/runtime" QT_QPA_PLATFORM=xcb QT_QUICK_BACKEND=software
mkdir -p "$XDG_CONFIG_HOME/Mivaro" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
printf '{ "swipeLearned": true }\n' > "$XDG_CONFIG_HOME/Mivaro/com.tolvanhurst.mivaro.json"
"$build/src/mivaro" >/dev/null 2>&1 &
app=$!
rss() { awk '/VmRSS/ { print $2 / 1024 " MB" }' "/proc/$app/status"; }
ask() { timeout "${MIVARO_FLOOD_PATIENCE:-600}" dbus-send --session --print-reply --reply-timeout=600000 --dest=com.tolvanhurst.mivaro / com.tolvanhurst.mivaro.reopen >/dev/null; }
sleep 5
echo "VmRSS before: $(rss)"
start=$(date +%s.%N)
/usr/bin/python3 "$home/../send.py" "$command" "$count" "$seconds"
sent=$(date +%s.%N)
# The bus holds a sender back while the receiver does not read: then sending
# takes longer than asked.
awk -v s="$start" -v e="$sent" 'BEGIN { printf "sending took %.2f s\n", e - s }'
if ask; then
  answered=$(date +%s.%N)
  ask
  awk -v a="$answered" -v s="$sent" -v n="$count" -v c="$command" \
    'BEGIN { printf "%d x %s: answered %.2f s after the last signal\n", n, c, a - s }'
else
  echo "$count x $command: no answer within ${MIVARO_FLOOD_PATIENCE:-600} s of the last signal"
fi
sleep 5
echo "VmRSS after: $(rss)"
echo "settings: $(tr -d '\n' < "$XDG_CONFIG_HOME/Mivaro/com.tolvanhurst.mivaro.json" | grep -o '"mini": *[a-z]*' || echo 'no mini flag')"
start=$(date +%s.%N)
kill "$app"
wait "$app" 2>/dev/null || true
awk -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { printf "ended %.2f s after SIGTERM\n", e - s }'
INNER

mkdir -p "$world/home"
xvfb-run -a -s "-screen 0 1440x900x24" dbus-run-session -- bash "$world/one.sh" "$build" "$world/home" "$command" "$count" "$seconds"
