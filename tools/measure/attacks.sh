#!/usr/bin/env bash
# The hostile and unlucky cases, each against the running program under its own Xvfb
# and private session bus, one line each: tools/measure/attacks.sh [case...]
# (default: all of bus-texts calls buses early-play emptied latin1).
#   bus-texts   a 30 MB id to TuneStation, 30 MB to MatchStations, an id list longer
#               than the stations: the error, the call's time, the main thread's
#               longest stall and the memory before, after and a minute later
#   calls       10,000 MatchStations calls sent before any answer is read: the time
#               until the next answer, the longest stall and the memory
#   buses       a second launch for the same user under another session bus and
#               under none: its exit status and line, and the first still running
#   early-play  a play every 0.2 s from the launch until the library arrives: the
#               play held, the stored station kept and played
#   emptied     the settings file emptied while it runs: the line and the values
#   latin1      a music folder of a Latin-1 folder and file name: the station made
#   full-disk   the recap saved on a full tmpfs beside an old file (root only): the old
#               file kept, nothing half-written left, and a picture of the alert
#               (not in the default cases)
# MIVARO_BIN runs another build (mivaroctl beside it).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
app=${MIVARO_BIN:-$root/build/src/mivaro}
ctl=$(dirname "$app")/mivaroctl
[ -x "$app" ] || { echo "attacks.sh: no build at $app" >&2; exit 1; }
cases=("$@")
[ ${#cases[@]} -gt 0 ] || cases=(bus-texts calls buses early-play emptied latin1)
world=$(mktemp -d)
trap 'rm -rf "$world"' EXIT
python3 "$root/tools/measure/big-library.py" "$world/library.json" --playlists 200 --per-playlist 20 --covers 0 >/dev/null

# One user's folders under $1, and the program started there in the background ($pid).
cat > "$world/common.sh" <<'COMMON'
user() {
  mkdir -p "$1/config" && printf 'XDG_MUSIC_DIR="%s"\n' "$1/config/Music" > "$1/config/user-dirs.dirs"  # a music folder of its own, never the developer's
  export XDG_CONFIG_HOME="$1/config" XDG_DATA_HOME="$1/data" XDG_CACHE_HOME="$1/cache" \
         XDG_RUNTIME_DIR="$1/runtime" QT_QPA_PLATFORM=xcb QT_QUICK_BACKEND=software
  mkdir -p "$XDG_CONFIG_HOME/Mivaro" "$XDG_DATA_HOME/Mivaro" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  settings="$XDG_CONFIG_HOME/Mivaro/com.tolvanhurst.mivaro.json"
}
start() { "$app" "$@" > "$XDG_RUNTIME_DIR/stdout" 2> "$XDG_RUNTIME_DIR/stderr" & pid=$!; }
stop() { kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true; }
rss() { awk '/^VmRSS/ { printf "%.0f MB", $2 / 1024 }' "/proc/$pid/status"; }
# The longest stall in the reports after the first $1, with the time the thread ran in it.
longest() { grep -o 'longest [0-9.]* ms, running [0-9.]*' "$XDG_RUNTIME_DIR/stderr" | awk -v from="${1:-0}" 'NR > from && $2 > m { m = $2; r = $5 } END { printf "%.1f ms (running %.1f ms of it)", m, r }'; }
reports() { grep -c 'longest' "$XDG_RUNTIME_DIR/stderr" || true; }
# Waits until Mivaro answers on the bus.
ready() { for _ in $(seq 300); do "$ctl" stations >/dev/null 2>&1 && return 0; sleep 0.2; done; return 1; }
COMMON

cat > "$world/bus.py" <<'PY'
import sys, time, dbus
bus = dbus.SessionBus()
name, path, interface = "com.tolvanhurst.mivaro", "/Intents", "com.tolvanhurst.mivaro.Intents"
def call(method, *args):
    start = time.monotonic()
    try:
        bus.get_object(name, path).get_dbus_method(method, interface)(*args, timeout=600)
        outcome = "answered"
    except dbus.DBusException as error:
        outcome = f"{error.get_dbus_name()} \"{error.get_dbus_message()[:70]}\""
    return outcome, time.monotonic() - start
if sys.argv[1] == "texts":
    big = "F" * (30 * 1024 * 1024)
    ids = dbus.Array(["F%015X" % i for i in range(100000)], signature="s")
    for label, method, args in (("TuneStation, a 30 MB id", "TuneStation", (big,)),
                                ("MatchStations, 30 MB", "MatchStations", (big,)),
                                ("StationsForIds, 100,000 ids", "StationsForIds", (ids,))):
        outcome, took = call(method, *args)
        print(f"  {label}: {outcome} after {took:.2f} s")
else:
    # Sent without waiting for any answer; the last call's answer comes after all.
    count = int(sys.argv[2])
    start = time.monotonic()
    for i in range(count):
        message = dbus.lowlevel.MethodCallMessage(name, path, interface, "MatchStations")
        message.append("Station %d" % i, signature="s")
        bus.send_message(message)
    bus.flush()
    sent = time.monotonic()
    outcome, took = call("MatchStations", "Station 1")
    print(f"  {count} MatchStations calls sent in {sent - start:.2f} s; the next one {outcome} "
          f"{time.monotonic() - sent:.2f} s after the last was sent")
PY

cat > "$world/cases.sh" <<'CASES'
set -u
world=$1 app=$2 ctl=$3 library=$4 case=$5
. "$world/common.sh"
case $case in
bus-texts|calls)
  user "$world/$case"; export MIVARO_MUSIC_LIBRARY=$library MIVARO_STALL_PROBE=1
  start; ready; sleep 6
  before=$(rss) from=$(reports)
  if [ "$case" = bus-texts ]; then /usr/bin/python3 "$world/bus.py" texts; else /usr/bin/python3 "$world/bus.py" calls 10000; fi
  sleep 11
  echo "  $case: longest stall $(longest "$from"); memory $before -> $(rss), a minute later $(sleep 60; rss)"
  stop ;;
buses)
  user "$world/buses"; export MIVARO_MUSIC_LIBRARY=$library
  start; ready
  first=$pid
  dbus-run-session -- "$app" > /dev/null 2> "$world/second-bus" & other=$!
  for _ in $(seq 100); do kill -0 $other 2>/dev/null || break; sleep 0.1; done
  if kill -0 $other 2>/dev/null; then echo "  another bus: STILL RUNNING"; kill $other; else
    wait $other; echo "  another bus: exit $? \"$(tail -1 "$world/second-bus")\""; fi
  DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent timeout 20 "$app" > /dev/null 2> "$world/no-bus"
  echo "  no bus: exit $? \"$(tail -1 "$world/no-bus")\""
  kill -0 $first 2>/dev/null && echo "  the first still runs" || echo "  the first ENDED"
  stop ;;
early-play)
  user "$world/early"; export MIVARO_MUSIC_LIBRARY=$library MIVARO_DEBUG=1
  printf '{ "swipeLearned": true, "lastStation": "B000000000000007" }\n' > "$settings"
  start
  sends=0
  until "$ctl" stations >/dev/null 2>&1; do
    dbus-send --session --type=signal / com.tolvanhurst.mivaro.play 2>/dev/null || true
    sends=$((sends + 1)); sleep 0.2
    [ $sends -lt 300 ] || break
  done
  for _ in 1 2 3 4 5; do dbus-send --session --type=signal / com.tolvanhurst.mivaro.play 2>/dev/null || true; sleep 0.2; done
  sleep 4
  echo "  $((sends + 5)) plays from the launch; held $(grep -c 'play held' "$XDG_RUNTIME_DIR/stdout") times; lastStation now $(tr -d '\n' < "$settings" | grep -o '"lastStation": *"[^"]*"' || echo none); first song played: $(grep -o 'play #[0-9]* Song [0-9]*' "$XDG_RUNTIME_DIR/stdout" | head -1) (B000000000000007 plays Songs 141-160)"
  stop ;;
emptied)
  # Emptied under the running program, as a torn write or a full disk leaves it.
  user "$world/emptied"; export MIVARO_MUSIC_LIBRARY=$library
  printf '{ "swipeLearned": true, "switchVolume": 0.25 }\n' > "$settings"
  start; ready; sleep 2
  : > "$settings"; sleep 4
  echo "  emptied: \"$(grep -i emptied "$XDG_RUNTIME_DIR/stderr" | head -1)\" ($(grep -ci emptied "$XDG_RUNTIME_DIR/stderr") line); switchVolume now $(tr -d ' \n' < "$settings" | grep -o '"switchVolume":{[^}]*}\|"switchVolume":[0-9.]*' || echo none)"
  stop ;;
latin1)
  user "$world/latin1"
  music="$world/latin1/music"
  folder=$(printf "$music/Bad \xff FM")
  mkdir -p "$folder"
  /usr/bin/python3 - "$(printf "$folder/\xe9t\xe9.wav")" <<'WAV'
import sys, wave
out = wave.open(sys.argv[1], "wb")
out.setnchannels(1); out.setsampwidth(2); out.setframerate(8000); out.writeframes(b"\0\0" * 8000 * 40); out.close()
WAV
  export MIVARO_MUSIC_FOLDER=$music
  start
  # The folder is read a while after the launch.
  for _ in $(seq 120); do [ -n "$("$ctl" stations 2>/dev/null)" ] && break; sleep 0.5; done
  echo "  stations: $("$ctl" stations 2>&1 | tr '\n\t' '; ' | head -c 200); skipped-file lines: $(grep -ci skip "$XDG_RUNTIME_DIR/stderr")"
  stop ;;
full-disk)
  # Save Image… on the recap card, at its place at the page's end (as
  # tools/screenshots/settings.sh finds it), into a full tmpfs holding an old recap.
  user "$world/full"; export MIVARO_MUSIC_LIBRARY=$library
  mkdir -p "$XDG_DATA_HOME/Mivaro/Stats" "$world/full/disk"
  printf '{"s":"B000000000000001","n":"Station 2 FM","t":"Song","a":"Ann","d":%s,"l":3600}\n' \
    $(( $(date +%s) - 978307200 - 7200 )) > "$XDG_DATA_HOME/Mivaro/Stats/$(date +%Y).jsonl"
  mount -t tmpfs -o size=256k tmpfs "$world/full/disk" || { echo "  full-disk: no tmpfs (needs root)"; exit 0; }
  printf 'old recap' > "$world/full/disk/recap.png"
  dd if=/dev/zero of="$world/full/disk/filler" bs=4k 2>/dev/null || true
  start; ready
  dbus-send --session --type=signal / com.tolvanhurst.mivaro.settings string:stats; sleep 3
  window=$(xdotool search --sync --name '^Mivaro Settings$' | head -1)
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove $((X + WIDTH - 200)) $((Y + HEIGHT / 2)); for _ in $(seq 30); do xdotool click 5; done; sleep 1
  xdotool mousemove $((X + ${MIVARO_RECAP_SAVE_X:-558})) $((Y + ${MIVARO_RECAP_SAVE_Y:-190})) click 1; sleep 1.5
  dialog=$(timeout 10 xdotool search --sync --name '^Save the Recap$' | head -1 || true)
  if [ -n "$dialog" ]; then
    xdotool windowfocus --sync "$dialog"; xdotool key ctrl+a; xdotool type --delay 40 "$world/full/disk/new.png"
    xdotool key Return; sleep 4
    import -window root "${MIVARO_ATTACK_SHOT:-/tmp/full-disk-alert.png}"
    echo "  full-disk: the old file reads \"$(cat "$world/full/disk/recap.png")\", the new one $([ -e "$world/full/disk/new.png" ] && echo "EXISTS" || echo "was not left"); the alert shot: ${MIVARO_ATTACK_SHOT:-/tmp/full-disk-alert.png}"
  else
    echo "  full-disk: Save Image… not found"
  fi
  stop
  umount "$world/full/disk" ;;
esac
CASES

echo "load average $(cut -d' ' -f1-3 /proc/loadavg)"
for one in "${cases[@]}"; do
  echo "$one:"
  xvfb-run -a -s "-screen 0 1440x900x24" dbus-run-session -- bash "$world/cases.sh" "$world" "$app" "$ctl" "$world/library.json" "$one" 2>/dev/null || echo "  $one: the run failed"
done
