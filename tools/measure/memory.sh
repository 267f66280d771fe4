#!/usr/bin/env bash
# Mivaro's memory with a large library, in two cases: the tracks carry covers, and
# besides, every playlist carries artwork of its own (the station covers then show
# it, each station keeping its picture):
#   tools/measure/memory.sh [seconds] [playlists] [added] [runs]
# (default 120 s, 1,000 playlists of 50 tracks, 1,000 stations added, 1 run).
# MIVARO_MEMORY_CASES picks the cases ("covers playlist-art", the default; either
# alone). Writes each library with tools/measure/big-library.py, by default with a
# cover of its own for each album (12 tracks: 4,167 covers for 50,000 tracks), as a
# music library has them; MIVARO_MEMORY_COVERS gives another number of covers
# (shared among the albums when fewer), MIVARO_MEMORY_COVER_SIDE their side in
# pixels (default 300). The playlist-art case gives the playlists those covers
# too. Each figure is printed with the number of distinct covers its library's
# tracks show, and a library with fewer distinct covers than albums is told so.
# Each run also gives the main thread's longest stall while the library and its
# artwork arrive (MIVARO_STALL_PROBE with MIVARO_STALL_TRACE_MS=2: the "stall: ... ms"
# lines traced from "library: ... playlists taken" to a second after the last
# station's artwork was read, or to the windows made ahead, which wait for it, when
# they begin sooner); a run without such a line gives no figure. Runs Mivaro on it as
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
# build/src/mivaro); KEEP_TRACE=folder keeps each run's trace there. Nothing here
# reaches the network.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-120} playlists=${2:-1000} added=${3:-1000} runs=${4:-1}
cases=${MIVARO_MEMORY_CASES:-covers playlist-art}
per_playlist=50 album_tracks=12
albums=$(((playlists * per_playlist + album_tracks - 1) / album_tracks))
covers=${MIVARO_MEMORY_COVERS:-$albums} cover_side=${MIVARO_MEMORY_COVER_SIDE:-300}
app=${MIVARO_BIN:-$root/build/src/mivaro}
[ -x "$app" ] || { echo "no build at $app" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/run.sh" <<'INNER'
# $1 app, $2 library, $3 seconds, $4 home, $5 samples file, $6 trace file
app=$1 library=$2 seconds=$3 home=$4 samples=$5 trace=$6
mkdir -p "$home/config" && printf 'XDG_MUSIC_DIR="%s"\n' "$home/config/Music" > "$home/config/user-dirs.dirs"  # a music folder of its own, never the developer's
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
       XDG_RUNTIME_DIR="$home/runtime" QT_QPA_PLATFORM=xcb MIVARO_MUSIC_LIBRARY="$library" MIVARO_DEBUG=1 \
       MIVARO_STALL_PROBE=1 MIVARO_STALL_TRACE_MS=2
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
  python3 "$root/tools/measure/big-library.py" "$work/$1/library.json" --playlists "$playlists" \
    --per-playlist "$per_playlist" --covers "$covers" --cover-side "$cover_side" $2 >/dev/null
  # The distinct covers the tracks show and the albums they are on: "covers albums".
  python3 - "$work/$1/library.json" > "$work/$1/covers-shown" <<'COUNT'
import json, sys
tracks = json.load(open(sys.argv[1]))["tracks"]
print(len({t["artwork"] for t in tracks if t.get("artwork")}), len({(t["artist"], t["album"]) for t in tracks}))
COUNT
  local distinct albums_here
  read -r distinct albums_here < "$work/$1/covers-shown"
  if ((distinct < albums_here)); then
    echo "$1: $distinct distinct covers for $albums_here albums: fewer than one an album, so the stations share covers"
  fi
}
# The distinct covers of a library's tracks, as printed beside its figures.
distinct() { echo "$(cut -d' ' -f1 "$work/$1/covers-shown") distinct covers"; }
# The longest main-thread stall traced while the library and its artwork arrived (ms);
# nothing when no stall was traced then. $1 run.
arrival_stall() {
  awk '
    function seconds(line) { match(line, /[0-9][0-9]:[0-9][0-9]:[0-9][0-9]/)
      split(substr(line, RSTART, RLENGTH), t, ":"); return t[1] * 3600 + t[2] * 60 + t[3] }
    / library: [0-9]+ playlists taken/ { from = 1 }
    / artworks [^ ]+: / { last = seconds($0) }
    # The trace tells whole seconds, so the stretch is cut by the order of its lines:
    # from the library taken to the windows made ahead, which wait for the artwork
    # (their stalls are told by stalls.sh phases), the launch before it left out.
    from && / warm-up: [A-Za-z]+ begun/ { to = 1 }
    from && !to && / stall: [0-9.]+ ms/ { n++; at[n] = seconds($0); match($0, /stall: [0-9.]+/); ms[n] = substr($0, RSTART + 7, RLENGTH - 7) }
    END {
      for (i = 1; i <= n; i++)
        if (at[i] <= last + 1 && (!found || ms[i] + 0 > longest + 0)) { longest = ms[i]; found = 1 }
      if (found) print longest
    }' "$work/$1/trace"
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
  if [ -z "$(arrival_stall "$1")" ]; then
    echo "$1: no stall line traced while the library and its artwork arrived: no figure" >&2; return 1
  fi
}
one() {  # $1 run, $2 seconds, $3 library's name, $4 stations, $5 playlists with art
  mkdir -p "$work/$1/home"
  xvfb-run -a -s "-screen 0 1440x900x24" dbus-run-session -- \
    bash "$work/run.sh" "$app" "$work/$3/library.json" "$2" "$work/$1/home" "$work/$1/samples" "$work/$1/trace" 2>/dev/null
  [ -z "${KEEP_TRACE:-}" ] || { mkdir -p "$KEEP_TRACE" && cp "$work/$1/trace" "$KEEP_TRACE/$1.trace"; }
  reached "$1" "$4" "$5"
}

measure() {  # $1 case's name, $2 its words, $3 extra arguments, $4 art per library (base, added)
  local name=$1 what=$2 extra=$3 art=$4 peaks r
  library "$name-base" "$extra ${art:+--playlist-art $playlists}"
  one "$name-base-1" "$seconds" "$name-base" "$playlists" "${art:+$playlists}"
  peaks=$(tail -1 "$work/$name-base-1/samples" | cut -d' ' -f3)
  stalls=$(arrival_stall "$name-base-1")
  for ((r = 2; r <= runs; r++)); do
    one "$name-base-$r" $((seconds < 30 ? seconds : 30)) "$name-base" "$playlists" "${art:+$playlists}"
    peaks="$peaks $(tail -1 "$work/$name-base-$r/samples" | cut -d' ' -f3)"
    stalls="$stalls $(arrival_stall "$name-base-$r")"
  done
  local shown
  shown=$(distinct "$name-base")
  awk -v n="$playlists" -v what="$what" -v shown="$shown" '
    { rss = $2; hwm = $3; line = line sprintf(" %.0f", $2 / 1024) }
    END {
      printf "%s: VmRSS every 5 s (MB), %d stations, %s:%s\n", what, n, shown, line
      printf "%s: peak (VmHWM) with %d stations, %s: %.0f MB; last: %.0f MB\n", what, n, shown, hwm / 1024, rss / 1024
    }' "$work/$name-base-1/samples"
  echo "$what: longest main-thread stall while the library and its artwork arrived, $shown: $(arrival_stall "$name-base-1") ms"
  if ((runs > 1)); then
    echo "$peaks" | tr ' ' '\n' | sort -n | awk -v n="$playlists" -v what="$what" -v shown="$(distinct "$name-base")" '
      { kb[NR] = $1; each = each sprintf(" %.0f", $1 / 1024) }
      END {
        median = NR % 2 ? kb[(NR + 1) / 2] : (kb[NR / 2] + kb[NR / 2 + 1]) / 2
        printf "%s: peaks (VmHWM) of %d runs with %d stations, %s: median %.0f MB, worst %.0f MB (sorted:%s)\n",
          what, NR, n, shown, median / 1024, kb[NR] / 1024, each
      }'
    echo "$stalls" | tr ' ' '\n' | sort -n | awk -v what="$what" -v shown="$(distinct "$name-base")" '
      { ms[NR] = $1; each = each " " $1 }
      END {
        median = NR % 2 ? ms[(NR + 1) / 2] : (ms[NR / 2] + ms[NR / 2 + 1]) / 2
        printf "%s: longest stalls while the library and its artwork arrived, %d runs, %s: median %.1f ms, worst %.1f ms (sorted:%s)\n",
          what, NR, shown, median, ms[NR], each
      }'
  fi
  ((added > 0)) || return 0
  library "$name-added" "$extra --shared-playlists $added ${art:+--playlist-art $((playlists + added))}"
  one "$name-added" "$seconds" "$name-added" $((playlists + added)) "${art:+$((playlists + added))}"
  awk -v n="$playlists" -v k="$added" -v what="$what" -v shown="$(distinct "$name-added")" '
    FNR == 1 { file++ }
    { rss[file] = $2; line[file] = line[file] sprintf(" %.0f", $2 / 1024) }
    END {
      printf "%s: VmRSS every 5 s (MB), %d stations, %s:%s\n", what, n + k, shown, line[2]
      printf "%s: growth per added station: %.1f KB (%d more stations, %s: %.0f MB last)\n", what, (rss[2] - rss[1]) / k, k, shown, rss[2] / 1024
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
