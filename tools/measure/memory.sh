#!/usr/bin/env bash
# Mivaro's memory with a large library, in two cases: the tracks carry covers, and
# besides, every playlist carries artwork of its own (the station covers then show
# it, each station keeping its picture):
#   tools/measure/memory.sh [seconds] [playlists] [added] [runs]
# (default 120 s, 1,000 playlists of 50 tracks, 1,000 stations added, 1 run).
# MIVARO_MEMORY_CASES picks the cases ("covers playlist-art", the default; either
# alone). Writes each library with tools/measure/big-library.py (100 covers shared
# among the tracks, and with playlist-art among the playlists), runs Mivaro on it as
# a new user under its own Xvfb and private session bus with the radio on, samples
# VmRSS every 5 s and prints the peak (VmHWM) and the last sample. Then runs again
# with `added` more stations over the same tracks (the songs of other playlists in
# another order, with artwork of their own in the playlist-art case) and prints the
# growth per added station from the two last samples (no second run when added is
# 0). The peak comes in the first seconds and differs from run to run of the same
# build (which thread frees what amid what another still holds), so with runs above
# 1 the first library is run that many times (the others for at most 30 s each,
# past the peak) and the peaks' median and worst are printed too.
# Each run checks from the trace (MIVARO_DEBUG, written to a file) that what it
# measures was reached: the library's stations on the dial (as many as the library
# has playlists), drawn ("stations: first frame"), and in the playlist-art case the
# artwork of every playlist loaded; a run that did not reach it prints no figure and
# ends the script with an error. MIVARO_BIN runs another build (default
# build/src/mivaro). Nothing here reaches the network.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-120} playlists=${2:-1000} added=${3:-1000} runs=${4:-1}
cases=${MIVARO_MEMORY_CASES:-covers playlist-art}
app=${MIVARO_BIN:-$root/build/src/mivaro}
[ -x "$app" ] || { echo "no build at $app" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/run.sh" <<'INNER'
# $1 app, $2 library, $3 seconds, $4 home, $5 samples file, $6 trace file
app=$1 library=$2 seconds=$3 home=$4 samples=$5 trace=$6
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
       XDG_RUNTIME_DIR="$home/runtime" QT_QPA_PLATFORM=xcb MIVARO_MUSIC_LIBRARY="$library" MIVARO_DEBUG=1
mkdir -p "$XDG_CONFIG_HOME/Mivaro" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
printf '{ "swipeLearned": true }\n' > "$XDG_CONFIG_HOME/Mivaro/com.tolvanhurst.mivaro.json"
"$app" >"$trace" 2>&1 &
pid=$!
sleep 2
dbus-send --session --type=signal / com.tolvanhurst.mivaro.play || true
for ((t = 5; t <= seconds; t += 5)); do
  sleep 5
  echo "$t $(awk '/^VmRSS/ { print $2 }' /proc/$pid/status) $(awk '/^VmHWM/ { print $2 }' /proc/$pid/status)" >> "$samples"
done
kill $pid
wait $pid || true
INNER

library() {  # $1 name, $2 extra arguments for big-library.py
  mkdir -p "$work/$1"
  python3 "$root/tools/measure/big-library.py" "$work/$1/library.json" --playlists "$playlists" $2 >/dev/null
}
# Whether the run's trace shows the state measured: $1 run, $2 stations, $3 playlists with art.
reached() {
  local trace="$work/$1/trace" dial art
  dial=$(grep -o 'library: dial of [0-9,]* stations shown' "$trace" | tail -1 | tr -dc '0-9')
  art=$(grep -c 'playlist art: .* -> ok' "$trace" || true)
  if [ "${dial:-0}" -lt "$2" ]; then
    echo "$1: the dial showed ${dial:-no} stations, not the library's $2: no figure" >&2; return 1
  fi
  if ! grep -q 'stations: first frame' "$trace"; then
    echo "$1: the stations were never drawn: no figure" >&2; return 1
  fi
  if [ "$art" -lt "${3:-0}" ]; then
    echo "$1: the artwork of $art playlists loaded, not of $3: no figure" >&2; return 1
  fi
}
one() {  # $1 run, $2 seconds, $3 library's name, $4 stations, $5 playlists with art
  mkdir -p "$work/$1/home"
  xvfb-run -a -s "-screen 0 1440x900x24" dbus-run-session -- \
    bash "$work/run.sh" "$app" "$work/$3/library.json" "$2" "$work/$1/home" "$work/$1/samples" "$work/$1/trace" 2>/dev/null
  reached "$1" "$4" "$5"
}

measure() {  # $1 case's name, $2 its words, $3 extra arguments, $4 art per library (base, added)
  local name=$1 what=$2 extra=$3 art=$4 peaks r
  library "$name-base" "$extra ${art:+--playlist-art $playlists}"
  one "$name-base-1" "$seconds" "$name-base" "$playlists" "${art:+$playlists}"
  peaks=$(tail -1 "$work/$name-base-1/samples" | cut -d' ' -f3)
  for ((r = 2; r <= runs; r++)); do
    one "$name-base-$r" $((seconds < 30 ? seconds : 30)) "$name-base" "$playlists" "${art:+$playlists}"
    peaks="$peaks $(tail -1 "$work/$name-base-$r/samples" | cut -d' ' -f3)"
  done
  awk -v n="$playlists" -v what="$what" '
    { rss = $2; hwm = $3; line = line sprintf(" %.0f", $2 / 1024) }
    END {
      printf "%s: VmRSS every 5 s (MB), %d stations:%s\n", what, n, line
      printf "%s: peak (VmHWM) with %d stations: %.0f MB; last: %.0f MB\n", what, n, hwm / 1024, rss / 1024
    }' "$work/$name-base-1/samples"
  if ((runs > 1)); then
    echo "$peaks" | tr ' ' '\n' | sort -n | awk -v n="$playlists" -v what="$what" '
      { kb[NR] = $1; each = each sprintf(" %.0f", $1 / 1024) }
      END {
        median = NR % 2 ? kb[(NR + 1) / 2] : (kb[NR / 2] + kb[NR / 2 + 1]) / 2
        printf "%s: peaks (VmHWM) of %d runs with %d stations: median %.0f MB, worst %.0f MB (sorted:%s)\n",
          what, NR, n, median / 1024, kb[NR] / 1024, each
      }'
  fi
  ((added > 0)) || return 0
  library "$name-added" "$extra --shared-playlists $added ${art:+--playlist-art $((playlists + added))}"
  one "$name-added" "$seconds" "$name-added" $((playlists + added)) "${art:+$((playlists + added))}"
  awk -v n="$playlists" -v k="$added" -v what="$what" '
    FNR == 1 { file++ }
    { rss[file] = $2; line[file] = line[file] sprintf(" %.0f", $2 / 1024) }
    END {
      printf "%s: VmRSS every 5 s (MB), %d stations:%s\n", what, n + k, line[2]
      printf "%s: growth per added station: %.1f KB (%d more stations: %.0f MB last)\n", what, (rss[2] - rss[1]) / k, k, rss[2] / 1024
    }' "$work/$name-base-1/samples" "$work/$name-added/samples"
}

for c in $cases; do
  case $c in
    covers) measure covers "track covers" "" "" ;;
    playlist-art) measure art "playlist art" "" yes ;;
    *) echo "unknown case $c (covers, playlist-art)" >&2; exit 1 ;;
  esac
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
