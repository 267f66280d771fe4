#!/usr/bin/env bash
# What one frame of the live pill's scrolling song costs, in figures load does not
# change as it does CPU times: tools/measure/pill-instructions.sh [seconds] (default 20)
# The radio of tools/measure/pill.sh (a one-station library whose song has a long
# title, "play" on the bus, the player put away with Ctrl+H), trayer holding the icon
# and the pill out beside it, scrolling; its own Xvfb and private session bus. Twice:
#   under callgrind (valgrind), instrumenting nothing until the pill stands out (a
#   visible window 172 wide) and settles, then counting for the window (wall time:
#   the program runs far slower under callgrind) the instructions of the pill's frames
#   (inclusive cost of LivePillWindow::paintFrame: the painting and Qt's and xcb's
#   work to send it, not the kernel's) and the frames sent (calls of
#   QBackingStore::flush, which only the pill makes while it scrolls);
#   then natively, with and without the tray, counting the process's voluntary
#   context switches (every thread's, from /proc: a thread that sleeps, on a timer,
#   the X server's reply or another thread; the involuntary ones are the load's).
# Prints
#   live pill: <instructions> instructions per frame, <frames> frames a second under callgrind
#   live pill: <switches> context switches a second (tray), <none> without the tray
# (voluntary ones).
# MIVARO_BIN counts another build (default build/src/mivaro). Needs valgrind, trayer,
# xdotool.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-20}
app=$(realpath -m "${MIVARO_BIN:-$root/build/src/mivaro}")
[ -x "$app" ] || { echo "no build at $app" >&2; exit 1; }
for program in valgrind callgrind_control trayer xdotool xvfb-run; do
  command -v "$program" > /dev/null || { echo "pill-instructions.sh: $program is missing" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source "$root/tools/measure/pill-world.sh"
pill_library "$work/library.json"

cat > "$work/one.sh" <<'INNER'
# $1 state, $2 seconds, $3 binary, $4 home, $5 library; PILL_WORLD: pill-world.sh
state=$1 seconds=$2 app=$3 home=$4
source "$PILL_WORLD"
pill_enter "$state" "$home" "$5"
if [ "$MODE" = callgrind ]; then
  valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$home.out.%p" "$app" > "$home.log" 2>&1 &
else
  "$app" > "$home.log" 2>&1 &
fi
app_pid=$!
pids+=($app_pid)
# A window of ours whose width passes the test ("-gt 200"), however long the launch
# takes under callgrind; none after five minutes.
window_wide() {
  local found=""
  for _ in $(seq 600); do
    for window in $(xdotool search --onlyvisible --class '^mivaro$' 2> /dev/null); do
      eval "$(xdotool getwindowgeometry --shell "$window")"
      if [ "$WIDTH" "$1" "$2" ]; then found=$window; fi
    done
    [ -n "$found" ] && break
    sleep 0.5
  done
  echo "$found"
}
# The player's window.
player=$(window_wide -gt 200)
[ -n "$player" ] || { echo "no player window" >&2; exit 1; }
sleep $([ "$MODE" = callgrind ] && echo 10 || echo 2)  # the library load settles
xdotool windowfocus --sync "$player" key ctrl+h
dbus-send --session --type=signal / com.tolvanhurst.mivaro.play
if [ "$state" = tray ]; then
  out=$(window_wide -eq 172)
  [ -n "$out" ] || { echo "the pill never came out" >&2; exit 1; }
fi
sleep $([ "$MODE" = callgrind ] && echo 15 || echo 4)  # on air, the pill rolled out and settled
switches() { cat /proc/$app_pid/task/*/status | awk '/^voluntary_ctxt_switches/ { n += $2 } END { print n }'; }
if [ "$MODE" = callgrind ]; then
  callgrind_control -i on $app_pid > /dev/null
  sleep "$seconds"
  callgrind_control -d $app_pid > /dev/null
else
  before=$(switches)
  sleep "$seconds"
  echo "switches $(( $(switches) - before ))" > "$home.switches"
fi
INNER

count() {  # $1: the dump; prints "<instructions of the pill's frames> <frames sent>"
  callgrind_annotate --inclusive=yes --threshold=100 "$1" 2> /dev/null \
    | awk '/LivePillWindow::paintFrame\(/ && !/clone/ { gsub(",", "", $1); n += $1 } END { print n + 0 }' | tr '\n' ' '
  python3 - "$1" <<'PY'
import re, sys
# Function names are compressed: "(id) name" the first time an id is named, after
# that "(id)" alone, in fn= and cfn= lines alike.
frames = 0
names, target = {}, False
for line in open(sys.argv[1], errors="replace"):
    named = re.match(r"c?fn=\((\d+)\)(?: (.*))?", line)
    if named:
        if named.group(2):
            names[named.group(1)] = named.group(2).strip()
        target = line.startswith("cfn=") and names.get(named.group(1), "").startswith("QBackingStore::flush(")
    elif line.startswith("calls=") and target:
        frames += int(line.split("=")[1].split()[0])
        target = False
print(frames)
PY
}

MODE=callgrind PILL_WORLD="$root/tools/measure/pill-world.sh" xvfb-run -a -s "-screen 0 1280x720x24" dbus-run-session -- \
  bash "$work/one.sh" tray "$seconds" "$app" "$work/callgrind" "$work/library.json" 2> /dev/null
dump=$(ls "$work"/callgrind.out.*.1 2> /dev/null | head -1)
[ -n "$dump" ] || { echo "no callgrind dump" >&2; exit 1; }
read -r instructions frames < <(count "$dump")
[ "$frames" -gt 0 ] || { echo "live pill: no frame sent" >&2; exit 1; }
awk -v i="$instructions" -v f="$frames" -v s="$seconds" \
  'BEGIN { printf "live pill: %.0f instructions per frame, %.1f frames a second under callgrind\n", i / f, f / s }'

for state in tray none; do
  MODE=native PILL_WORLD="$root/tools/measure/pill-world.sh" xvfb-run -a -s "-screen 0 1280x720x24" dbus-run-session -- \
    bash "$work/one.sh" "$state" "$seconds" "$app" "$work/$state" "$work/library.json" 2> /dev/null
done
awk -v s="$seconds" -v t="$(awk '{ print $2 }' "$work/tray.switches")" -v n="$(awk '{ print $2 }' "$work/none.switches")" \
  'BEGIN { printf "live pill: %.1f context switches a second (tray), %.1f without the tray\n", t / s, n / s }'
