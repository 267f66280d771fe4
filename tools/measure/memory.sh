#!/usr/bin/env bash
# Mivaro's memory with a large library whose tracks carry covers:
#   tools/measure/memory.sh [seconds] [playlists] [added] [runs]
# (default 120 s, 1,000 playlists of 50 tracks, 1,000 stations added, 1 run). Writes the
# library with tools/measure/big-library.py (100 covers shared among the tracks),
# runs Mivaro on it as a new user under its own Xvfb and private session bus with
# the radio on, samples VmRSS every 5 s and prints the peak (VmHWM) and the last
# sample. Then runs again with `added` more stations over the same tracks (the
# songs of other playlists in another order) and prints the growth per added
# station from the two last samples (no second run when added is 0). The peak comes
# in the first seconds and differs from run to run of the same build (which thread
# frees what amid what another still holds), so with runs above 1 the first case is
# run that many times (the others for at most 30 s each, past the peak) and the
# peaks' median and worst are printed too. MIVARO_BIN runs another build (default
# build/src/mivaro). Nothing here reaches the network.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-120} playlists=${2:-1000} added=${3:-1000} runs=${4:-1}
app=${MIVARO_BIN:-$root/build/src/mivaro}
[ -x "$app" ] || { echo "no build at $app" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/run.sh" <<'INNER'
# $1 app, $2 library, $3 seconds, $4 home, $5 samples file
app=$1 library=$2 seconds=$3 home=$4 samples=$5
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
       XDG_RUNTIME_DIR="$home/runtime" QT_QPA_PLATFORM=xcb MIVARO_MUSIC_LIBRARY="$library"
mkdir -p "$XDG_CONFIG_HOME/Mivaro" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
printf '{ "swipeLearned": true }\n' > "$XDG_CONFIG_HOME/Mivaro/com.tolvanhurst.mivaro.json"
"$app" >/dev/null 2>&1 &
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
one() {  # $1 name, $2 seconds, $3 library's name
  mkdir -p "$work/$1/home"
  xvfb-run -a -s "-screen 0 1440x900x24" dbus-run-session -- \
    bash "$work/run.sh" "$app" "$work/$3/library.json" "$2" "$work/$1/home" "$work/$1/samples" 2>/dev/null
}

library base ""
one base "$seconds" base
peaks=$(tail -1 "$work/base/samples" | cut -d' ' -f3)
for ((r = 2; r <= runs; r++)); do
  one "run$r" $((seconds < 30 ? seconds : 30)) base
  peaks="$peaks $(tail -1 "$work/run$r/samples" | cut -d' ' -f3)"
done
awk -v n="$playlists" '
  { rss = $2; hwm = $3; line = line sprintf(" %.0f", $2 / 1024) }
  END {
    printf "VmRSS every 5 s (MB), %d stations:%s\n", n, line
    printf "peak (VmHWM) with %d stations: %.0f MB; last: %.0f MB\n", n, hwm / 1024, rss / 1024
  }' "$work/base/samples"
if ((runs > 1)); then
  echo "$peaks" | tr ' ' '\n' | sort -n | awk -v n="$playlists" '
    { kb[NR] = $1; each = each sprintf(" %.0f", $1 / 1024) }
    END {
      median = NR % 2 ? kb[(NR + 1) / 2] : (kb[NR / 2] + kb[NR / 2 + 1]) / 2
      printf "peaks (VmHWM) of %d runs with %d stations: median %.0f MB, worst %.0f MB (sorted:%s)\n",
        NR, n, median / 1024, kb[NR] / 1024, each
    }'
fi
((added > 0)) || exit 0
library added "--shared-playlists $added"
one added "$seconds" added
awk -v n="$playlists" -v k="$added" '
  FNR == 1 { file++ }
  { rss[file] = $2; line[file] = line[file] sprintf(" %.0f", $2 / 1024) }
  END {
    printf "VmRSS every 5 s (MB), %d stations:%s\n", n + k, line[2]
    printf "growth per added station: %.1f KB (%d more stations: %.0f MB last)\n", (rss[2] - rss[1]) / k, k, rss[2] / 1024
  }' "$work/base/samples" "$work/added/samples"
