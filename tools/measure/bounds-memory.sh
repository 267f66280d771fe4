#!/usr/bin/env bash
# Mivaro's memory and main-thread stalls with its own files at the bounds of what they
# may hold: tools/measure/bounds-memory.sh [runs] [--over]. Each run makes a music folder
# of one station ("Jazz FM", three 40-s WAV songs), starts Mivaro on it as a new user
# (first run: the station is picked, the settings, the tag cache and a listen written),
# quits it, fills its files to their bounds (tools/measure/bounds-fill.py; --over: ten
# times over), then starts it again, plays for 90 s under MIVARO_STALL_PROBE and prints
# the peak resident memory (VmHWM), the longest stall the probe told after the first
# 10 s, and Mivaro's own lines on standard error; a run in which Mivaro ended by itself
# (a crash) gives no figure but its exit status. Own Xvfb and session bus; MIVARO_BIN
# runs another build (default build-release/src/mivaro, else build/src/mivaro).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
runs=${1:-1} over=${2:-}
app=${MIVARO_BIN:-$root/build-release/src/mivaro}
[ -x "$app" ] || app=$root/build/src/mivaro
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/run.sh" <<'INNER'
# $1 app, $2 home, $3 seconds, $4 fill arguments ("" for the first run), $5 root
app=$1 home=$2 seconds=$3 fill=$4 root=$5
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" HOME="$home" \
       XDG_RUNTIME_DIR="$home/runtime" QT_QPA_PLATFORM=xcb MIVARO_MUSIC_FOLDER="$home/music" MIVARO_STALL_PROBE=1
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
if [ -n "$fill" ]; then
  python3 "$root/tools/measure/bounds-fill.py" "$XDG_CONFIG_HOME/Mivaro" "$XDG_DATA_HOME/Mivaro" $fill >&2
fi
"$app" >/dev/null 2>"$home/stderr" &
pid=$!
rm -f "$home/ended" "$home/hwm"
for ((t = 2; t <= seconds; t += 2)); do
  sleep 2
  if ! kill -0 $pid 2>/dev/null; then
    status=0
    wait $pid || status=$?
    echo "ended by itself within $t s, exit status $status" > "$home/ended"
    exit 0
  fi
  ((t > 20)) || dbus-send --session --type=signal / com.tolvanhurst.mivaro.play || true
done
awk '/^VmHWM/ { print $2 }' /proc/$pid/status > "$home/hwm" 2>/dev/null || true
kill $pid 2>/dev/null || true
wait $pid || true
INNER

for ((r = 1; r <= runs; r++)); do
  home=$work/home$r
  mkdir -p "$home/music/Jazz FM" "$home/config/Mivaro"
  printf '{ "swipeLearned": true }\n' > "$home/config/Mivaro/com.tolvanhurst.mivaro.json"
  python3 - "$home/music/Jazz FM" <<'PY'
import math, struct, sys, wave
for n in range(3):
    with wave.open('%s/%02d Song.wav' % (sys.argv[1], n + 1), 'wb') as w:
        w.setnchannels(1); w.setsampwidth(2); w.setframerate(22050)
        w.writeframes(b''.join(struct.pack('<h', int(800 * math.sin(i * 0.05 * (n + 1)))) for i in range(22050 * 40)))
PY
  xvfb-run -a -s "-screen 0 1440x900x24" dbus-run-session -- bash "$work/run.sh" "$app" "$home" 24 "" "$root" 2>/dev/null
  load=$(cut -d' ' -f1-3 /proc/loadavg)
  xvfb-run -a -s "-screen 0 1440x900x24" dbus-run-session -- bash "$work/run.sh" "$app" "$home" 90 "$over" "$root"
  longest=$(awk '/stall probe/ && ++k > 2 { v = $4 + 0; if (v > m) m = v } END { print m + 0 }' "$home/stderr")
  own=$(awk '/stall probe/ && ++k > 2 { v = $(NF - 1) + 0; if (v > m) m = v } END { print m + 0 }' "$home/stderr")
  if [ -s "$home/ended" ] || [ ! -s "$home/hwm" ]; then
    echo "run $r: no figure: Mivaro $(cat "$home/ended" 2>/dev/null || echo "gave no peak"), load $load, $app"
  else
    echo "run $r: VmHWM $(( $(cat "$home/hwm") / 1024 )) MB, longest stall after 10 s ${longest} ms (own ${own} ms), load $load, $app"
  fi
  grep -v "stall probe" "$home/stderr" | sed 's/^/  /' || true
done
