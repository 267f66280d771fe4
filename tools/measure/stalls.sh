#!/usr/bin/env bash
# The main thread's stalls, in two cases.
#
# By default, the first tune: tools/measure/stalls.sh [runs] [play at] [watch]
# (10 runs, `mivaroctl play` 2 s after the start, watched 3 s from then). Each run is
# a new user's first start with the demo library (MIVARO_MUSIC_LIBRARY names another)
# under its own Xvfb and private session bus, with the stall probe tracing every
# stall of 4 ms or more (tools/measure/first-tune.py). Prints per run the tune's
# longest stall, the main thread's own run in it (its own CPU), its own part (less
# the waits for a core and the late wake-ups: the machine's), when it ended, the
# main thread's CPU over the watch, and apart the longest stall of the windows made
# ahead that began in the watch (3 s after the first frame, tune or not); then in how
# many runs the tune stalled 16 ms or more, and the worst. A run whose song never
# went on air prints "no figure" with the reason, and the script ends with no figure.
# KEEP_TRACE=folder keeps each run's trace there (each line with its seconds since
# the start).
#
# tools/measure/stalls.sh phases [seconds]: runs Mivaro as a new user for a while and
# tells the main thread's longest stall after the first frame and the memory it took.
# Under its own Xvfb and private session bus, with MIVARO_STALL_PROBE (a report of
# the longest stall every 5 s on standard error) and the trace (MIVARO_DEBUG), in
# which each stall of 16 ms or more follows the lines of the turn that made it: the
# longest stall is also told apart by what ran then, the windows made ahead (from
# "warm-up: <step> begun" to "... made" and the stall traced right after it, which
# its last turn made), the library's arrival (from "library: ...
# playlists taken" on, the warm-up's stretches left out) and the launch before it,
# with how many stalls of 16 ms or more each had and how many of them the main thread
# ran through (the rest it waited through, for a core or a late wake-up);
# and full screen's turns made ahead (its buffer's, with the main thread's page faults
# in it, a count the load does not change, and its scene's, the longest).
# MIVARO_MUSIC_LIBRARY is passed on (tools/measure/big-library.py makes a large one);
# MIVARO_BIN runs another build; KEEP_TRACE=file keeps the run's trace there.
# Nothing here reaches the network, so web artwork searches fail as offline.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
app=${MIVARO_BIN:-$root/build/src/mivaro}
[ -x "$app" ] || { echo "no build at $app" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ "${1:-}" != phases ]; then
  runs=${1:-10} play_at=${2:-2} watch=${3:-3}
  ctl=$(dirname "$app")/mivaroctl
  [ -x "$ctl" ] || { echo "no mivaroctl beside $app" >&2; exit 1; }
  echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
  for ((i = 1; i <= runs; i++)); do
    home="$work/run$i"
    mkdir -p "$home/config" "$home/data" "$home/cache" "$home/runtime"
    chmod 700 "$home/runtime"
    mkdir -p "$home/config" && printf 'XDG_MUSIC_DIR="%s"\n' "$home/config/Music" > "$home/config/user-dirs.dirs"  # a music folder of its own, never the developer's
    line=$(XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
      XDG_RUNTIME_DIR="$home/runtime" xvfb-run -a -s "-screen 0 1440x900x24" dbus-run-session -- \
      python3 "$root/tools/measure/first-tune.py" "$app" "$ctl" "$play_at" "$watch" "$home/trace" 2> /dev/null)
    [ -n "${KEEP_TRACE:-}" ] && mkdir -p "$KEEP_TRACE" && cp "$home/trace" "$KEEP_TRACE/run$i"
    if [[ -z $line || $line == "no figure"* ]]; then
      echo "run $i: ${line:-no figure: the run printed nothing}"
      echo "first tune: no figure"
      exit 1
    fi
    echo "$line" >> "$work/runs"
    # The probe traces stalls of 4 ms or more: none is a longest of 0.
    awk -v i="$i" '{ printf "run %d: first tune: %s, the most running %s ms; main thread CPU over the watch %s ms; on air at %s s; windows made ahead: %s\n",
      i, ($1 + 0 > 0) ? sprintf("longest stall %s ms (running %s ms, own %s ms) at %s s", $1, $2, $3, $4) : "no stall of 4 ms or more",
      $5, $6, $7, ($8 == "-") ? "none in the watch" : sprintf("longest stall %s ms (running %s ms) at %s s", $8, $9, $10) }' <<< "$line"
  done
  echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
  sort -n "$work/runs" | awk -v n="$runs" '
    { stall[NR] = $1; if ($1 >= 16) ++over; if ($5 > running) running = $5; if ($3 > own) own = $3 }
    END { printf "first tune: longest stall median %.1f ms, worst %.1f ms, 16 ms or more in %d of %d runs; the worst own part %.1f ms; the most the main thread ran in one %.1f ms\n",
      (NR % 2) ? stall[(NR + 1) / 2] : (stall[NR / 2] + stall[NR / 2 + 1]) / 2, stall[NR], over, n, own, running }'
  exit 0
fi
seconds=${2:-60}
if [ -n "${KEEP_TRACE:-}" ]; then trap 'cp "$work/trace" "$KEEP_TRACE"; rm -rf "$work"' EXIT; fi

cat > "$work/run.sh" <<INNER
mkdir -p "$work/config" && printf 'XDG_MUSIC_DIR="%s"\n' "$work/config/Music" > "$work/config/user-dirs.dirs"  # a music folder of its own, never the developer's
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "\$XDG_RUNTIME_DIR" && chmod 700 "\$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb MIVARO_STALL_PROBE=1 MIVARO_DEBUG=1
"$app" > "$work/trace" 2> "$work/stderr" &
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
# The state it measures: the library arrived and the radio on air; else no figure.
grep -q " library: [0-9]* playlists taken" "$work/trace" || { echo "no figure: the library never arrived"; exit 1; }
grep -q " on air: " "$work/trace" || { echo "no figure: the radio never went on air"; exit 1; }
echo "stall reports (every 5 s, in ms):"
grep -o 'longest [0-9.]* ms' "$work/stderr" | awk '{print $2}' | tr '\n' ' '; echo
grep -o 'longest [0-9.]* ms' "$work/stderr" | awk '{ if ($2 > max) max = $2 } END { printf "longest stall: %.1f ms\n", max }'
# A stall less the time the thread waited for a core and slept past its wake-up: the
# machine's, on a loaded or virtual one (an older build tells neither: the whole stall).
grep -o 'longest own [0-9.]* ms' "$work/stderr" \
  | awk '{ if ($3 > max) max = $3 } END { if (NR) printf "longest stall of its own: %.1f ms\n", max }'
# Each traced stall by what ran when it ended.
awk '
  / library: [0-9]+ playlists taken/ { arrived = 1 }
  / warm-up: .* begun/ { warming = 1 }
  # A step is told made at the end of its last turn, whose stall is traced after it.
  / warm-up: .* made/ { warming = 0; made = 1; next }
  !/ stall: [0-9.]+ ms/ { made = 0 }
  / stall: [0-9.]+ ms/ {
    match($0, /stall: [0-9.]+ ms, running [0-9.]+ ms of it(, waiting for a core [0-9.]+ ms, woken [0-9.]+)?/)
    split(substr($0, RSTART, RLENGTH), f, " ")
    phase = (warming || made) ? "windows made ahead" : (arrived ? "library arrival" : "launch, before the library")
    made = 0
    if (f[2] + 0 > longest[phase] + 0) { longest[phase] = f[2]; running[phase] = f[5] }
    own = f[2] - f[13] - f[16]
    if (own > owned[phase] + 0) owned[phase] = own
    # Counted at 16 ms or more whatever MIVARO_STALL_TRACE_MS traced, and apart: those
    # the thread ran through (its own work) and those it mostly waited through (a core,
    # another thread, a late wake-up).
    if (f[2] + 0 >= 16) { ++count[phase]; if (f[5] + 0 >= 16) ++ran[phase]; if (f[5] + 0 > most[phase] + 0) most[phase] = f[5] }
  }
  END {
    n = split("launch, before the library|library arrival|windows made ahead", order, "|")
    for (i = 1; i <= n; ++i) {
      p = order[i]
      printf "longest stall, %s: %s\n", p,
        (p in longest) ? sprintf("%.1f ms (running %.1f ms)", longest[p], running[p]) : "none of 16 ms or more"
      # Less waits for a core and late wake-ups; of the stalls of 16 ms or more.
      printf "longest own stall, %s: %s\n", p, (owned[p] + 0 >= 16) ? sprintf("%.1f ms", owned[p]) : "none of 16 ms or more"
    }
    for (i = 1; i <= n; ++i)
      printf "stalls of 16 ms or more, %s: %d, %d of them running 16 ms or more; the most running %.1f ms\n", order[i],
        count[order[i]], ran[order[i]], most[order[i]]
  }' "$work/trace"
# Full screen's window made ahead turn by turn: the buffer's grab, then the scene's, a
# turn each (each grab's sync, render and copy are in the trace: "drawn unseen").
awk '
  # The page faults on the main thread in the buffer grab: the first writes into its memory.
  / full screen: drawn unseen: .* [0-9]+ page faults/ && buffer == "" && faults == "" {
    match($0, /[0-9]+ page faults/); faults = substr($0, RSTART, RLENGTH - 12)
  }
  / full screen: buffer made ahead in [0-9]+ ms/ { match($0, /in [0-9]+ ms/); buffer = substr($0, RSTART + 3, RLENGTH - 6) }
  / full screen: scene made ahead in [0-9]+ ms/ {
    match($0, /in [0-9]+ ms/); ms = substr($0, RSTART + 3, RLENGTH - 6) + 0
    ++scenes; if (ms > longest) longest = ms
  }
  END {
    if (buffer != "" || scenes)
      printf "full screen made ahead: buffer %s ms%s; scene in %d turns, the longest %d ms\n",
        (buffer == "" ? "none" : buffer), (faults == "" ? "" : " (" faults " page faults)"), scenes, longest
  }' "$work/trace"
sed 's/^/memory: /' "$work/memory"
