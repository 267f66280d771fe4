#!/usr/bin/env bash
# What a music folder sounds like as a radio, recorded where no ear is:
#   tools/measure/heard.sh [seconds] [--warm] [--no-device] [--stacks] [--listen] [--hog] [--cores LIST]
# Makes a folder "Chirp FM" of twelve chirp songs in MP3, FLAC, Ogg and M4A
# (tools/measure/heard.py), starts a private PulseAudio whose only sink is a null
# sink (nothing reaches a real device), runs Mivaro on the folder as a new user
# under Xvfb and a private session bus, switches the radio on and records the
# sink's monitor for `seconds` (240 by default), then stops and switches it on
# again, HEARD_TUNES tunes in all (8 by default, some joining a song midway, some
# at its start). Then it tells the time from each tune to its first sound with
# where the time went, their median and worst (in all, joining at a start, joining
# midway), each stop's time to silence, every song change's silence and where the next song was
# joined, how far what is heard strays from the station's clock, and the main
# thread's longest stall while the radio plays (from the tune on) and before it, and its
# minor page faults and (with perf) mprotect calls in the first tune's 2 s.
# GStreamer starts with no plugin registry, as at a new user's first start, unless
# --warm. --no-device gives it no sound server at all
# (nothing is recorded then). --stacks samples the main thread's stack (eu-stack)
# all along, the radio stopped and switched on again halfway, and tells every sample that
# found the thread busy in an audio call (each sample holds the program a moment, so
# its stalls are not the program's own then). MIVARO_BIN runs another build;
# HEARD_KEEP=DIR keeps the program's debug log (stdout), standard error, the tune's
# times, the sampled stacks and the recording there.
# --listen listens at length (`seconds`, 1200 by default): after each song change or
# two the radio is stopped and tuned again, each tune aimed by the station's clock (the
# app's "clock: re-anchored" lines) at a song's start, in its last 8 s or in its
# middle, in turns; it tells every tune and change against that clock, the silence
# at changes by the format of the song ending, two songs heard at once, level steps,
# dropouts and jumps inside songs, and ends with one table (heard.py listen; heard.py
# check measures a made recording with known faults). --cores LIST runs the program
# on those cores only (taskset); --hog runs `stress-ng --cpu 4` there beside it (on
# cores 0,1 unless --cores). The analysis needs python3-numpy.
# Needs a build and `scripts/install-deps.sh measure` (pulseaudio, pulseaudio-utils,
# gst-launch-1.0 and lame; the other encoders come with the runtime's GStreamer plugins).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
seconds=
tunes=${HEARD_TUNES:-8}
warm=0
device=1
stacks=0
listen=0
hog=0
cores=
while [ $# -gt 0 ]; do
  case $1 in
    --warm) warm=1 ;;
    --no-device) device=0 ;;
    --stacks) stacks=1 ;;
    --listen) listen=1 ;;
    --hog) hog=1 ;;
    --cores) cores=$2; shift ;;
    *) seconds=$1 ;;
  esac
  shift
done
[ -n "$seconds" ] || { [ "$listen" = 1 ] && seconds=1200 || seconds=240; }
[ "$hog" = 0 ] || [ -n "$cores" ] || cores=0,1
pin=
[ -z "$cores" ] || pin="taskset -c $cores"
# The analysis's spectra need numpy: the system's Python has it from python3-numpy.
py=python3
python3 -c 'import numpy' 2>/dev/null || py=/usr/bin/python3
app=${MIVARO_BIN:-$root/build/src/mivaro}
[ -x "$app" ] || { echo "no build at $app" >&2; exit 1; }
command -v pulseaudio >/dev/null && command -v parec >/dev/null \
  || { echo "heard.sh needs pulseaudio and pulseaudio-utils: scripts/install-deps.sh measure" >&2; exit 1; }
[ "$listen" = 0 ] || "$py" -c 'import numpy' 2>/dev/null \
  || { echo "heard.sh --listen needs python3-numpy: scripts/install-deps.sh measure" >&2; exit 1; }
[ "$hog" = 0 ] || command -v stress-ng >/dev/null \
  || { echo "heard.sh --hog needs stress-ng: scripts/install-deps.sh measure" >&2; exit 1; }
work=$(mktemp -d)
pulse=
hogging=
cleanup() {
  [ -n "$hogging" ] && kill "$hogging" 2>/dev/null && wait "$hogging" 2>/dev/null
  [ -n "$pulse" ] && kill "$pulse" 2>/dev/null && wait "$pulse" 2>/dev/null
  if [ -n "${HEARD_KEEP:-}" ]; then
    mkdir -p "$HEARD_KEEP" && cp "$work"/stdout "$work"/stderr "$work"/tune "$work"/stacks "$work"/heard.raw "$work"/start "$HEARD_KEEP"/ 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# The songs: one chirp each, the formats taking turns.
mkdir -p "$work/wav" "$work/music/Chirp FM"
python3 "$root/tools/measure/heard.py" make "$work/wav"
i=0
for wav in "$work"/wav/*.wav; do
  name=$(basename "$wav" .wav)
  case $((i % 4)) in
    0) encoder=lame ext=mp3 ;;
    1) encoder="flacenc" ext=flac ;;
    2) encoder="vorbisenc ! oggmux" ext=ogg ;;
    3) encoder="avenc_aac ! mp4mux" ext=m4a ;;
  esac
  # MP3s as LAME makes them, with its tag of the encoder's delay and padding.
  if [ "$encoder" = lame ]; then
    lame --quiet -b 192 "$wav" "$work/music/Chirp FM/$name.$ext"
  else
    gst-launch-1.0 -q filesrc location="$wav" ! wavparse ! audioconvert ! audioresample ! $encoder \
      ! filesink location="$work/music/Chirp FM/$name.$ext" >/dev/null
  fi
  i=$((i + 1))
done

# The sound server: a null sink and its monitor, nothing else.
mkdir -p "$work/pulse"
export PULSE_SERVER="unix:$work/pulse/native" PULSE_RUNTIME_PATH="$work/pulse"
if [ "$device" = 0 ]; then
  export PULSE_SERVER="unix:$work/pulse/nobody-here"
else
# Off the session bus: one whose PulseAudio name is taken (the desktop's own server's)
# would make this one quit just after it opened its socket.
env -u DBUS_SESSION_BUS_ADDRESS -u DISPLAY \
pulseaudio --daemonize=no --system=no -n --exit-idle-time=-1 --log-target=file:"$work/pulse.log" \
  -L "module-native-protocol-unix socket=$work/pulse/native auth-anonymous=1" \
  -L "module-null-sink sink_name=heard" 2>/dev/null &
pulse=$!
for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl set-default-sink heard
fi

# Cold: a registry of its own, made at the start. Warm: the one the encoders above
# just brought up to date (the program's own cache folder is a new one either way).
registry="export GST_REGISTRY_1_0=\"$work/gst-registry.bin\""
[ "$warm" = 0 ] \
  || registry="export GST_REGISTRY_1_0=\"${GST_REGISTRY_1_0:-${XDG_CACHE_HOME:-$HOME/.cache}/gstreamer-1.0/registry.$(uname -m).bin}\""
cat > "$work/run.sh" <<INNER
mkdir -p "$work/config" && printf 'XDG_MUSIC_DIR="%s"\n' "$work/config/Music" > "$work/config/user-dirs.dirs"  # a music folder of its own, never the developer's
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime"
$registry
mkdir -p "\$XDG_RUNTIME_DIR" && chmod 700 "\$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb MIVARO_STALL_PROBE=1 MIVARO_DEBUG=1 MIVARO_MUSIC_FOLDER="$work/music"
$pin "$app" > "$work/stdout" 2> "$work/stderr" &
app=\$!
if [ $stacks = 1 ]; then
  while kill -0 \$app 2>/dev/null; do
    echo "@ \$(date +%s.%N)"
    eu-stack -1 -n 40 -p \$app 2>/dev/null | grep '^#'
    sleep 0.02
  done > "$work/stacks" &
fi
sleep 3
recorder=
if [ $device = 1 ]; then
  parec --device=heard.monitor --format=s16le --rate=16000 --channels=1 --latency-msec=20 > "$work/heard.raw" &
  recorder=\$!
  # The recording's first sample, on the wall clock: what it holds by now, counted back.
  until [ -s "$work/heard.raw" ]; do sleep 0.02; done
  python3 -c 'import os, time; print(time.time() - os.path.getsize("$work/heard.raw") / 32000)' > "$work/start"
fi
sleep 1
# The main thread's minor page faults over the first tune's 2 s: a first write to a
# page left copy-on-write by a fork of the process costs one.
faults() { cut -d')' -f2- /proc/\$app/task/\$app/stat 2>/dev/null | awk '{ print \$8 }'; }
faultsBefore=\$(faults)
# And its mprotect calls over the same 2 s (the QML engine's compiler makes its code
# executable with them, each flushing every core's TLB), where perf is installed.
if command -v perf >/dev/null; then
  perf stat -x, -e syscalls:sys_enter_mprotect -t \$app -o "$work/mprotect" -- sleep 2.3 2>/dev/null &
  sleep 0.3
fi
# Listening at length, the drive makes the first tune too.
if [ $listen = 0 ]; then
  echo "tune \$(date +%s.%N)" > "$work/tune"
  dbus-send --session --type=signal / com.tolvanhurst.mivaro.play || true
fi
( sleep 2; after=\$(faults); [ -z "\$after" ] || echo \$((after - faultsBefore)) > "$work/faults" ) &
if [ $listen = 1 ]; then
  "$py" "$root/tools/measure/heard.py" drive "$work/stdout" "$work/tune" $seconds "$work/music/Chirp FM" "$work/heard.raw"
elif [ $stacks = 1 ]; then
  sleep $((seconds / 2))
  dbus-send --session --type=signal / com.tolvanhurst.mivaro.stop || true
  sleep 2
  dbus-send --session --type=signal / com.tolvanhurst.mivaro.play || true
  sleep $((seconds - seconds / 2))
else
  sleep $seconds
fi
# Tuned again after a stop, $tunes times in all: the station's clock has moved on
# some seconds each time, so some tunes join a song midway and some start the next
# one (those within 8 s of a song's end); the holds vary so that no two land alike.
[ $listen = 1 ] || for i in \$(seq 2 $tunes); do
  echo "stop \$(date +%s.%N)" >> "$work/tune"
  dbus-send --session --type=signal / com.tolvanhurst.mivaro.stop || true
  sleep 1.5
  echo "tune \$(date +%s.%N)" >> "$work/tune"
  dbus-send --session --type=signal / com.tolvanhurst.mivaro.play || true
  sleep \$((3 + i % 4))
done
[ -z "\$recorder" ] || kill \$recorder
kill \$app
wait \$app || true
INNER
if [ "$hog" = 1 ]; then
  $pin stress-ng --cpu 4 --quiet &
  hogging=$!
fi
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$(dirname "$app")/../CMakeCache.txt" 2>/dev/null || true)
echo "build: $app (${build_type:-unknown type}); cores: ${cores:-all}; CPU hog: $([ "$hog" = 1 ] && echo "stress-ng --cpu 4 on cores $cores" || echo none); load at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
xvfb-run -a -s "-screen 0 1440x900x24" dbus-run-session -- bash "$work/run.sh" 2>/dev/null
echo "load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
[ "$stacks" = 0 ] || python3 "$root/tools/measure/heard.py" stacks "$work/stacks"
if [ "$device" = 1 ] && [ "$listen" = 1 ]; then
  "$py" "$root/tools/measure/heard.py" listen "$work/heard.raw" "$work/tune" "$(cat "$work/start")" "$work/music/Chirp FM" "$work/stdout"
elif [ "$device" = 1 ]; then
  python3 "$root/tools/measure/heard.py" analyse "$work/heard.raw" "$work/tune" "$(cat "$work/start")" "$work/music/Chirp FM" "$work/stdout"
fi
# The stalls traced in the debug log (16 ms and longer), apart: those from the tune on
# are the radio playing's; those before it the launch's (its windows made ahead among
# them, which tools/measure/stalls.sh measures). The part the thread ran of a stall
# is its work; what it waited for a core (a loaded machine) or slept past its wake-up
# (a virtual one) is the machine's; the stall less those is its own.
awk '
  / play #/ { playing = 1 }
  match($0, /stall: [0-9.]+ ms, running [0-9.]+ ms of it(, waiting for a core [0-9.]+ ms, woken [0-9.]+)?/) {
    split(substr($0, RSTART, RLENGTH), f, " ")
    if (playing) {
      if (f[2] > wall) wall = f[2]
      if (f[5] > ran) ran = f[5]
      # Less the waits for a core and the late wake-ups (an older build tells neither).
      if (f[2] - f[13] - f[16] > own) own = f[2] - f[13] - f[16]
    } else if (f[2] > before) { before = f[2]; beforeRan = f[5] }
  }
  END {
    if (wall == "") {
      print "longest main-thread stall while the radio plays: under 16 ms"
      print "main thread running in one stall while the radio plays, at most: under 16 ms"
    } else {
      printf "longest main-thread stall while the radio plays: %.1f ms\n", wall
      printf "main thread running in one stall while the radio plays, at most: %.1f ms\n", ran
    }
    if (own < 16)
      print "longest own main-thread stall while the radio plays (less waits for a core and late wake-ups): under 16 ms"
    else
      printf "longest own main-thread stall while the radio plays (less waits for a core and late wake-ups): %.1f ms\n", own
    if (before != "")
      printf "longest main-thread stall before the tune (the launch, windows made ahead): %.1f ms, running %.1f ms of it\n", before, beforeRan
  }' "$work/stdout"
[ ! -s "$work/faults" ] || echo "main thread's minor page faults in the first tune's 2 s: $(cat "$work/faults")"
[ ! -s "$work/mprotect" ] \
  || awk -F, '/sys_enter_mprotect/ { print "main thread'"'"'s mprotect calls in the first tune'"'"'s 2 s: " $1 }' "$work/mprotect"
grep -o 'longest [0-9.]* ms' "$work/stderr" | awk '{ if ($2 > max) max = $2 } END { printf "longest main-thread stall, launch included: %.1f ms\n", max }'
grep -o 'longest [0-9.]* ms' "$work/stderr" \
  | awk '{ printf "%s%.0f", (NR > 1 ? " " : "longest stall in each 5 s from the first frame: "), $2 } END { print " ms" }'
{ grep -v 'stall probe' "$work/stderr" || true; } | sed 's/^/stderr: /' | head -20
