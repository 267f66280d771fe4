#!/usr/bin/env bash
# Mivaro's memory while the radio plays on: tools/measure/playing-memory.sh [minutes]
# [song-seconds] (default 21 minutes, songs of 20-30 s). Writes a library of 600 short
# songs (tools/measure/big-library.py: 12 playlists of 50, 100 covers, one an album),
# runs Mivaro on it as a new user under its own 1920x1080 Xvfb and private session bus
# with the radio on, twice at once: without the debug log and with MIVARO_DEBUG=1 (its
# lines go to /dev/null). Samples each process's anonymous memory (RssAnon) every 10 s
# and prints, from the end of the first minute of playing to the end, the growth, the
# highest sample above the first and the song changes in between (the listens the
# listening record wrote: one a song that played 5 s or more). Prints no figure for a run
# in which no song changed: memory that a song change makes would not show. MIVARO_BIN
# runs another build (default build-release/src/mivaro, else build/src/mivaro);
# MIVARO_CORES pins both runs to those cores (taskset -c); MIVARO_FULL_SCREEN=1 opens full
# screen once the radio plays (its backdrop makes a screen-sized picture a song). Nothing
# here reaches the network.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
minutes=${1:-21} songs=${2:-20-30}
app=${MIVARO_BIN:-$root/build-release/src/mivaro}
[ -x "$app" ] || app=$root/build/src/mivaro
[ -x "$app" ] || { echo "no build at $app" >&2; exit 1; }
pin=()
[ -z "${MIVARO_CORES:-}" ] || pin=(taskset -c "$MIVARO_CORES")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$root/tools/measure/big-library.py" "$work/library.json" --playlists 12 --per-playlist 50 \
  --song-seconds "$songs" >/dev/null

cat > "$work/run.sh" <<'INNER'
# $1 app, $2 library, $3 seconds, $4 home, $5 samples file, $6 debug log (0 or 1)
app=$1 library=$2 seconds=$3 home=$4 samples=$5 debug=$6
mkdir -p "$home/config" && printf 'XDG_MUSIC_DIR="%s"\n' "$home/config/Music" > "$home/config/user-dirs.dirs"  # a music folder of its own, never the developer's
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
       XDG_RUNTIME_DIR="$home/runtime" QT_QPA_PLATFORM=xcb MIVARO_MUSIC_LIBRARY="$library"
unset MIVARO_DEBUG
[ "$debug" = 0 ] || export MIVARO_DEBUG=1
mkdir -p "$XDG_CONFIG_HOME/Mivaro" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
printf '{ "swipeLearned": true }\n' > "$XDG_CONFIG_HOME/Mivaro/com.tolvanhurst.mivaro.json"
"$app" >/dev/null 2>&1 &
pid=$!
sleep 2
dbus-send --session --type=signal / com.tolvanhurst.mivaro.play || true
if [ "${MIVARO_FULL_SCREEN:-0}" = 1 ]; then
  sleep 8  # the windows made ahead are made
  dbus-send --session --type=signal / com.tolvanhurst.mivaro.fullScreen || true
fi
listens() { cat "$XDG_DATA_HOME"/Mivaro/Stats/*.jsonl 2>/dev/null | wc -l; }
for ((t = 10; t <= seconds; t += 10)); do
  sleep 10
  kill -0 $pid 2>/dev/null || { echo "ended" >> "$samples"; exit 0; }
  # Switching on again is harmless: a loaded machine's launch may miss the first signal.
  ((t > 60)) || dbus-send --session --type=signal / com.tolvanhurst.mivaro.play || true
  echo "$t $(awk '/^RssAnon/ { print $2 }' /proc/$pid/status) $(listens)" >> "$samples"
done
kill $pid
wait $pid || true
INNER

one() {  # $1 debug log (0 or 1)
  mkdir -p "$work/home$1"
  "${pin[@]}" xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- \
    bash "$work/run.sh" "$app" "$work/library.json" $((minutes * 60)) "$work/home$1" "$work/samples$1" "$1" \
    2>/dev/null
}
load=$(cut -d' ' -f1-3 /proc/loadavg)
one 0 & first=$!
one 1 & second=$!
wait $first $second
for debug in 0 1; do
  name=$([ $debug = 0 ] && echo "without the debug log" || echo "with MIVARO_DEBUG=1")
  [ "${MIVARO_FULL_SCREEN:-0}" = 1 ] && name="full screen open, $name"
  awk -v name="$name" -v minutes="$minutes" -v load="$load" -v build="$app" '
    $1 == "ended" { ended = 1; next }
    { t[NR] = $1; kb[NR] = $2; heard[NR] = $3; n = NR }
    END {
      if (ended) { printf "%s: Mivaro ended before %d minutes: no figure\n", name, minutes; exit }
      for (i = 1; i <= n && t[i] < 60; i++) {}
      if (i >= n) { printf "%s: fewer than a minute of samples: no figure\n", name; exit }
      changes = heard[n] - heard[i]
      if (changes < 1) {
        printf "%s: no song changed from minute 1 to %.0f s: no figure\n", name, t[n]; exit
      }
      top = kb[i]
      line = ""
      for (j = i; j <= n; j++) {
        if (kb[j] > top) top = kb[j]
        if ((t[j] - t[i]) % 120 == 0) line = line sprintf(" %.1f", kb[j] / 1024)
      }
      printf "%s: anonymous memory (RssAnon) every 2 min from minute 1 (MB):%s\n", name, line
      printf "%s: growth from %.0f s to %.0f s: %+.1f MB (highest %+.1f MB), %d song changes; load %s at the start; %s\n",
        name, t[i], t[n], (kb[n] - kb[i]) / 1024, (top - kb[i]) / 1024, changes, load, build
    }' "$work/samples$debug"
done
