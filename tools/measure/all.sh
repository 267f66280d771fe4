#!/usr/bin/env bash
# Every measurement of the closing notes, on a release build, in one table:
#   tools/measure/all.sh [quick]
# Figure, value, goal, build type and the load average (1 min) as the figure's run
# began. The build is build-release/, a tree of its own configured for a release
# (-DCMAKE_BUILD_TYPE=Release, no tests, no benchmarks) and brought up to date for
# the `mivaro` and `mivaroctl` targets with -j3 before anything is measured, so a figure never comes
# from an older build; MIVARO_BUILD_DIR takes another tree (used as it is configured).
# "quick" shortens the CPU windows, the memory run and the radio heard (for a look,
# not a note). Takes about 35 minutes (the first build of the tree far longer); the other scripts in
# this folder say how each figure is made. CPU figures are per-process CPU time over
# a window, not wall time.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${MIVARO_BUILD_DIR:-$root/build-release}")
quick=${1:-}
cpu_seconds=15 memory_seconds=120 memory_runs=5 pill_runs=3 heard_seconds=240 spread_runs=9 wakeup_seconds=60
[ "$quick" = quick ] && cpu_seconds=8 memory_seconds=60 memory_runs=3 pill_runs=1 heard_seconds=60 spread_runs=3 wakeup_seconds=30

# Paths below the checkout reach the compiler cache relative to it, as in scripts/build.sh.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMIVARO_BUILD_TESTS=OFF \
    -DMIVARO_BUILD_BENCHMARKS=OFF >/dev/null
fi
cmake --build "$build" -j3 --target mivaro mivaroctl >/dev/null
export MIVARO_BIN="$build/src/mivaro" MIVARO_BUILD_DIR="$build"
commit=$(git -C "$root" describe --always --dirty 2>/dev/null || echo "unknown commit")
type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$root/tools/measure/big-library.py" "$work/library.json" >/dev/null

rows=()
load() { cut -d' ' -f1 /proc/loadavg; }
row() {  # figure, value, goal, load
  rows+=("$1|$2|$3|$type|$4")
}
# A script that fails leaves its figures "none" and the others are still measured.
failed() { echo "all.sh: the measurement on line $1 failed (status $2); its figures read none" >&2; }
# The value after "figure: " in a script's output (the figure may hold colons itself).
value() { grep -F "$1: " "$2" | head -1 | awk -F': ' '{ print $NF }' || true; }

# The machine itself: how late it wakes a sleeping process, for the stalls below.
at=$(load)
bash "$root/tools/measure/wakeups.sh" "$wakeup_seconds" > "$work/wakeups" || failed $LINENO $?
row "the machine: late wake-ups, worst; of 12 ms or more" \
  "$(sed -n 's/.*: worst \([0-9.]* ms\); \([0-9]*\) of 12 ms.*/\1; \2/p' "$work/wakeups")" "(no goal)" "$at"

at=$(load)
bash "$root/tools/measure/startup.sh" 7 > "$work/startup-demo" || failed $LINENO $?
row "first frame, demo library (median of 7)" "$(sed -n 's/^first frame: median of [0-9]*: //p' "$work/startup-demo")" "<= 150 ms" "$at"
row "stations on screen, demo library (median of 7)" \
  "$(sed -n 's/^stations on screen: median of [0-9]*: //p' "$work/startup-demo")" "<= 250 ms" "$at"
at=$(load)
MIVARO_MUSIC_LIBRARY="$work/library.json" bash "$root/tools/measure/startup.sh" 7 > "$work/startup-big" || failed $LINENO $?
row "first frame, 50,000 tracks (median of 7)" "$(sed -n 's/^first frame: median of [0-9]*: //p' "$work/startup-big")" "<= 150 ms" "$at"
row "stations on screen, 50,000 tracks (median of 7)" \
  "$(sed -n 's/^stations on screen: median of [0-9]*: //p' "$work/startup-big")" "<= 400 ms" "$at"
row "first frame: runs whose library began to load before it (demo, 50,000)" \
  "$(value "library's load begun before the first frame" "$work/startup-demo"), $(value "library's load begun before the first frame" "$work/startup-big")" \
  "none" "$at"
row "before main: a --version start's CPU and page faults (perf stat, mean of 30)" \
  "$(sed -n 's/^before main: a --version start takes \(.*\) (mean of 30)$/\1/p' "$work/startup-demo")" "fewer is sooner" "$at"
faults() { sed -n "s/^main thread's page faults to the first frame: median \([0-9]*\) .*/\1/p" "$1"; }
row "first frame: main thread's page faults from exec (median, demo, 50,000)" \
  "$(faults "$work/startup-demo"), $(faults "$work/startup-big")" "fewer is sooner" "$at"

at=$(load)
bash "$root/tools/measure/instructions.sh" > "$work/instructions" || failed $LINENO $?
row "first frame: main thread's instructions (callgrind)" \
  "$(sed -n 's/^main thread to the first frame: //p' "$work/instructions")" "fewer is sooner" "$at"
row "first frame: other threads' instructions (callgrind)" \
  "$(sed -n 's/^other threads to the first frame: //p' "$work/instructions")" "fewer is sooner" "$at"
row "before main: the loader's instructions (--version)" \
  "$(sed -n 's/^loader and --version: //p' "$work/instructions")" "fewer is sooner" "$at"

# Counted on a build with benchmarks (build/, RelWithDebInfo, unless MIVARO_BENCH_BUILD_DIR):
# the release tree builds none. Instruction counts, so the build type is given with them.
at=$(load)
bench_build=$(realpath -m "${MIVARO_BENCH_BUILD_DIR:-$root/build}")
release_type=$type
type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$bench_build/CMakeCache.txt" 2>/dev/null || true)
{ cmake --build "$bench_build" -j2 --target bench_stations_page >/dev/null \
  && bash "$root/tools/measure/station-rows.sh" "$bench_build" > "$work/station-rows"; } || failed $LINENO $?
row "library load reaching 1,000 station rows: instructions (callgrind)" \
  "$(sed -n 's/^a library load reaching 1,000 station rows: //p' "$work/station-rows" 2>/dev/null)" "fewer is sooner" "$at"
# moc as the build runs it (without the compiler's include folders), on the same tree.
at=$(load)
MIVARO_BUILD_DIR="$bench_build" bash "$root/tools/measure/moc.sh" > "$work/moc" || failed $LINENO $?
row "moc over mivaro_presenters' files: CPU" \
  "$(sed -n 's/.*files: \([0-9.]*\) CPU-s with .*, \([0-9.]*\) without; differing: \([0-9]*\)/\2 CPU-s (\1 with the compiler include folders; \3 differ)/p' "$work/moc")" \
  "fewer is sooner" "$at"
# Heap bytes counted under heaptrack, which load does not change.
at=$(load)
{ cmake --build "$bench_build" -j2 --target bench_music >/dev/null \
  && bash "$root/tools/measure/library-read.sh" "$bench_build" > "$work/library-read"; } || failed $LINENO $?
row "reading the library file, 50,000 tracks: heap's peak (heaptrack)" \
  "$(sed -n 's/^reading 50,000 tracks, a track at a time: peak \([0-9.]* MB\) .*/\1/p' "$work/library-read")" \
  "less is lower" "$at"
type=$release_type

at=$(load)
MIVARO_BIN="$build/src/mivaro" MIVARO_MUSIC_LIBRARY="$work/library.json" bash "$root/tools/measure/arrival-turns.sh" > "$work/arrival-turns" || failed $LINENO $?
row "library arrival, 1,000 stations: heaviest turn (callgrind)" \
  "$(sed -n 's/^heaviest turn of the arrival: \([0-9]*\) instructions.*/\1 instructions/p' "$work/arrival-turns")" \
  "fewer is shorter" "$at"

at=$(load)
bash "$root/tools/measure/memory.sh" "$memory_seconds" 1000 1000 "$memory_runs" > "$work/memory" || failed $LINENO $?
row "memory peak, 50,000 tracks with covers (of $memory_runs runs)" \
  "$(sed -n 's/^peaks (VmHWM) of [0-9]* runs with [0-9]* stations: \(median [0-9]* MB, worst [0-9]* MB\).*/\1/p' "$work/memory")" \
  "<= 250 MB" "$at"
row "memory per added station" "$(sed -n 's/^growth per added station: \([-0-9.]* KB\).*/\1/p' "$work/memory")" "<= 50 KB" "$at"

at=$(load)
MIVARO_MUSIC_LIBRARY="$work/library.json" bash "$root/tools/measure/stalls.sh" phases 60 > "$work/stalls" || failed $LINENO $?
# A stall's own part: less the waits for a core and the late wake-ups (the machine's).
row "library arrival, 1,000 stations: longest stall" \
  "$(value "longest stall, library arrival" "$work/stalls" | sed 's/ (running.*//') (own: $(value "longest own stall, library arrival" "$work/stalls"))" \
  "<= 16 ms" "$at"
row "the same run, windows made ahead: longest stall" \
  "$(value "longest stall, windows made ahead" "$work/stalls" | sed 's/ (running.*//') (own: $(value "longest own stall, windows made ahead" "$work/stalls"))" \
  "<= 16 ms" "$at"
for phase in "library arrival" "windows made ahead"; do
  row "the same run, $phase: stalls of 16 ms or more (the main thread running 16 ms or more)" \
    "$(sed -n "s/^stalls of 16 ms or more, $phase: \([0-9]*\), \([0-9]*\) of them.*the most running \([0-9.]*\) ms/\1 (\2; the most running \3 ms)/p" "$work/stalls")" \
    "0" "$at"
done
row "the same run, after the first frame: longest stall" \
  "$(sed -n 's/^longest stall: //p' "$work/stalls") (own: $(value "longest stall of its own" "$work/stalls"))" "<= 16 ms" "$at"
row "the same run, full screen made ahead: its turns" "$(sed -n 's/^full screen made ahead: //p' "$work/stalls")" \
  "<= 16 ms each" "$at"

# The first tune: `mivaroctl play` 2 s after a new user's first start, demo library, 10 runs.
at=$(load)
bash "$root/tools/measure/stalls.sh" 10 > "$work/first-tune" || failed $LINENO $?
row "first tune, play at 2 s (10 runs): longest stall" \
  "$(sed -n 's/^first tune: longest stall \(median [0-9.]* ms, worst [0-9.]* ms, 16 ms or more in [0-9]* of [0-9]* runs\).*/\1/p' "$work/first-tune")" \
  "< 16 ms in 10 of 10" "$at"
row "the same runs: the most the main thread ran in one of the tune's stalls" \
  "$(sed -n 's/.*the most the main thread ran in one \([0-9.]* ms\)/\1/p' "$work/first-tune")" "< 10 ms" "$at"

# The status menu opened three times with 1,000 stations, from the tray and as the
# player's context menu: the first opening, and the worst of the later ones; the
# longest stall, and the most the main thread itself ran in one.
for menu in tray player; do
  at=$(load)
  MIVARO_MENU=$menu MIVARO_MUSIC_LIBRARY="$work/library.json" bash "$root/tools/measure/tray-menu.sh" 3 \
    > "$work/$menu-menu" || failed $LINENO $?
  row "$menu menu, 1,000 stations: longest stall opening" "$(awk '
    { value = ($0 ~ /none of/) ? "none" : $7 " ms" }
    NR == 1 { first = value; next }
    { if (value != "none" && (later == "" || later == "none" || $7 + 0 > later + 0)) later = value
      else if (later == "") later = value }
    END { printf "first %s, later %s\n", first, later }' "$work/$menu-menu")" "<= 16 ms" "$at"
  row "$menu menu, 1,000 stations: busiest stretch opening" "$(awk '
    { value = match($0, /busiest [0-9.]+/) ? substr($0, RSTART + 8, RLENGTH - 8) + 0 : 0 }
    NR == 1 { first = value; next }
    value > later { later = value }
    function shown(ms) { return ms ? sprintf("%.1f ms", ms) : "under 4 ms" }
    END { printf "first %s, later %s\n", shown(first), shown(later) }' "$work/$menu-menu")" "<= 16 ms" "$at"
done

at=$(load)
bash "$root/tools/measure/opens.sh" "$cpu_seconds" > "$work/opens" || failed $LINENO $?
for figure in "full screen: signal to first frame|<= 100 ms" "full screen: longest stall while opening|<= 16 ms" \
              "full screen: busiest stretch while opening|<= 16 ms" \
              "full screen: longest stall while closing|<= 16 ms" "full screen: busiest stretch while closing|<= 16 ms" \
              "full screen, radio off: CPU|<= 0.5 % of a core" \
              "settings on Stats: signal to first frame|<= 250 ms" "settings on Stats: longest stall while opening|<= 16 ms" \
              "settings on Stats: busiest stretch while opening|<= 16 ms" \
              "settings on General: signal to first frame|<= 250 ms" \
              "settings on General: longest stall while opening|<= 16 ms" \
              "settings on General: busiest stretch while opening|<= 16 ms" \
              "full screen made ahead: signal to first frame|<= 100 ms" \
              "full screen made ahead: longest stall while opening|<= 16 ms" \
              "full screen made ahead: busiest stretch while opening|<= 16 ms"; do
  name=${figure%%|*} own=""
  [[ $name != *"longest stall"* ]] || own=" (own: $(value "${name/longest stall/longest own stall}" "$work/opens"))"
  row "$name" "$(value "$name" "$work/opens")$own" "${figure##*|}" "$at"
done
for windows in "with a song change" "without"; do
  row "full screen, radio on, four widgets: CPU of $cpu_seconds-s windows $windows (median, worst)" \
    "$(sed -n "s/^full screen, radio on, four widgets, windows $windows: median \([0-9.]* %\), worst \([0-9.]* %\) of \([0-9]*\)/\1, \2 (of \3)/p" "$work/opens")" \
    "<= 2 % of a core" "$at"
done

# What the X server copies as the windows open and close: counts, not times.
at=$(load)
bash "$root/tools/measure/uploads.sh" > "$work/uploads" || failed $LINENO $?
for figure in "full screen opening" "full screen closing" "settings opening on General"; do
  row "$figure: uploads to the X server" "$(sed -n "s/^$figure: \([0-9]*\) whole-window uploads, \([0-9.]* MB\) .*/\1 whole-window, \2 in all/p" "$work/uploads")" \
    "one whole window" "$at"
done
for figure in "full screen opening" "settings opening on General"; do
  row "$figure: round trips before its first frame's upload" \
    "$(sed -n "s/^$figure: \([0-9]*\) round trips before its first whole-window upload/\1/p" "$work/uploads")" \
    "fewer is shorter" "$at"
done

# The full-screen opening's spread over runs of its own: one run's stall swings with the load.
at=$(load)
bash "$root/tools/measure/opens.sh" 0 "$spread_runs" > "$work/opens-spread" || failed $LINENO $?
for figure in "longest stall while opening" "longest own stall while opening" "busiest stretch while opening"; do
  row "full screen: $figure (median, worst of $spread_runs)" \
    "$(sed -n "s/^full screen: $figure: median \([0-9.]* ms\), worst \([0-9.]* ms\) .*/\1, \2/p" "$work/opens-spread")" \
    "<= 16 ms" "$at"
done

# The opening's own work: CPU time over runs, and instructions under callgrind (counts).
at=$(load)
bash "$root/tools/measure/opens.sh" 0 "$spread_runs" work > "$work/opens-work" || failed $LINENO $?
for figure in "main thread's CPU" "other threads' CPU" "main thread's waits"; do
  row "full screen opening, 0.6 s: $figure (median, worst of $spread_runs)" \
    "$(sed -n "s/^full screen opening, 0.6 s: $figure: median \([0-9.]*\( ms\)\{0,1\}\), worst \([0-9.]*\( ms\)\{0,1\}\) .*/\1, \3/p" "$work/opens-work")" \
    "fewer is sooner" "$at"
done
at=$(load)
bash "$root/tools/measure/opening-instructions.sh" > "$work/opening-instructions" || failed $LINENO $?
row "full screen opening: main thread's instructions to the first frame (callgrind)" \
  "$(sed -n 's/^full screen opening, main thread to the first frame: //p' "$work/opening-instructions")" "fewer is sooner" "$at"
row "full screen opening: other threads' instructions to the first frame (callgrind)" \
  "$(sed -n 's/^full screen opening, other threads to the first frame: //p' "$work/opening-instructions")" "fewer is sooner" "$at"

# The Stats page over a 1 MB title and over short ones, opened with the window and
# reached in an open one: the longest stall and the main thread's own busiest stretch.
for case in "1048576 open|settings on Stats, 1 MB title" "1048576 navigate|to Stats in open settings, 1 MB title" \
            "20 navigate|to Stats in open settings, short titles"; do
  at=$(load)
  bash "$root/tools/measure/stats-page.sh" ${case%%|*} > "$work/stats-page" || failed $LINENO $?
  row "${case##*|}: longest stall" \
    "$(value "longest stall after the Stats page opens" "$work/stats-page") (own: $(value "longest own stall after the Stats page opens" "$work/stats-page"))" \
    "<= 16 ms" "$at"
  row "${case##*|}: busiest stretch" "$(value "busiest main-thread stretch after the Stats page opens" "$work/stats-page")" \
    "<= 16 ms" "$at"
done

at=$(load)
MIVARO_MEASURE_STATES=tip bash "$root/tools/measure/cpu.sh" "$cpu_seconds" > "$work/cpu" || failed $LINENO $?
row "first-run swipe tip: CPU" "$(sed -n 's/^tip *\([0-9.]* %\).*/\1 of a core/p' "$work/cpu")" "<= 1.5 % of a core" "$at"
# The tip's frames and their pixels as the X server is given them, and one frame's
# instructions: counts, which load does not change.
at=$(load)
MIVARO_BIN="$build/src/mivaro" bash "$root/tools/measure/tip.sh" "$cpu_seconds" "$pill_runs" > "$work/tip" || failed $LINENO $?
row "first-run swipe tip: frames drawn" "$(sed -n 's/^swipe tip A, .*, \([0-9.]*\) frames\/s, .*/\1 a second/p' "$work/tip")" \
  "fewer is cheaper" "$at"
row "first-run swipe tip: pixels uploaded" "$(sed -n 's/^swipe tip A, .* \([0-9]*\) pixels\/s uploaded/\1 a second/p' "$work/tip")" \
  "fewer is cheaper" "$at"
at=$(load)
MIVARO_BIN="$build/src/mivaro" bash "$root/tools/measure/tip-instructions.sh" > "$work/tip-instructions" || failed $LINENO $?
row "first-run swipe tip: instructions a frame (callgrind)" \
  "$(sed -n 's/^swipe tip: \([0-9]*\) instructions per frame drawn/\1/p' "$work/tip-instructions")" "fewer is cheaper" "$at"

at=$(load)
MIVARO_BIN="$build/src/mivaro" bash "$root/tools/measure/pill.sh" "$cpu_seconds" "$pill_runs" > "$work/pill" || failed $LINENO $?
row "live pill scrolling, above no tray: CPU" "$(sed -n 's/^live pill scrolling above no tray: \([-0-9.]* %\).*/\1 of a core/p' "$work/pill")" \
  "<= 1 % of a core" "$at"
# One frame's instructions and the process's wake-ups: counts, which load does not change.
at=$(load)
MIVARO_BIN="$build/src/mivaro" bash "$root/tools/measure/pill-instructions.sh" "$cpu_seconds" > "$work/pill-instructions" \
  || failed $LINENO $?
row "live pill scrolling: instructions a frame (callgrind)" \
  "$(sed -n 's/^live pill: \([0-9]*\) instructions per frame.*/\1/p' "$work/pill-instructions")" "fewer is cheaper" "$at"
row "live pill scrolling: voluntary context switches, tray / no tray" \
  "$(sed -n 's/^live pill: \([0-9.]*\) context switches a second (tray), \([0-9.]*\) without.*/\1 \/ \2 a second/p' "$work/pill-instructions")" \
  "fewer is cheaper" "$at"

at=$(load)
bash "$root/tools/measure/heard.sh" "$heard_seconds" --warm > "$work/heard" || failed $LINENO $?
row "tune to first sound, output up" "$(value "tune to first sound" "$work/heard")" "<= 0.30 s" "$at"
row "tune to first sound joining a song midway" "$(value "tune to first sound joining a song midway" "$work/heard")" \
  "<= 0.30 s" "$at"
row "tunes heard (none silent)" "$(value "tunes heard" "$work/heard")" "all" "$at"
row "song change: longest silence" "$(value "longest silence at a song change" "$work/heard")" "<= 50 ms" "$at"
row "song changes: heard off the station's clock" \
  "$(sed -n 's/.*strays at most \([0-9.]* s\) from the clock/\1/p' "$work/heard")" "<= 0.3 s" "$at"
row "radio playing: longest main-thread stall" \
  "$(value "longest main-thread stall while the radio plays" "$work/heard") (own: $(value "longest own main-thread stall while the radio plays (less waits for a core and late wake-ups)" "$work/heard"))" \
  "<= 16 ms" "$at"
row "radio playing: most the main thread ran in a stall" \
  "$(value "main thread running in one stall while the radio plays, at most" "$work/heard")" "<= 16 ms" "$at"
row "first tune: main thread's mprotect calls in 2 s" \
  "$(value "main thread's mprotect calls in the first tune's 2 s" "$work/heard")" "fewer is cheaper" "$at"

# A new user's first start: GStreamer without a plugin registry.
at=$(load)
bash "$root/tools/measure/heard.sh" 20 > "$work/heard-cold" || failed $LINENO $?
row "radio playing, no plugin registry: longest stall" \
  "$(value "longest main-thread stall while the radio plays" "$work/heard-cold") (own: $(value "longest own main-thread stall while the radio plays (less waits for a core and late wake-ups)" "$work/heard-cold"))" \
  "<= 16 ms" "$at"
row "first tune, no plugin registry: page faults" \
  "$(value "main thread's minor page faults in the first tune's 2 s" "$work/heard-cold")" "fewer is cheaper" "$at"

# No sound server at all: the output fails to start, and nothing of it may hold the views.
at=$(load)
bash "$root/tools/measure/heard.sh" 20 --warm --no-device > "$work/heard-none" || failed $LINENO $?
row "radio playing, no sound device: longest stall" \
  "$(value "longest main-thread stall while the radio plays" "$work/heard-none") (own: $(value "longest own main-thread stall while the radio plays (less waits for a core and late wake-ups)" "$work/heard-none"))" \
  "<= 16 ms" "$at"

# What the main thread waits for at the first tunes of a new user's first start.
at=$(load)
bash "$root/tools/measure/main-waits.sh" 3 > "$work/waits" || failed $LINENO $?
row "first tunes, no registry nor device: main thread waiting 8 ms or more on the loader's lock" \
  "in $(value "runs whose main thread waited 8 ms or more on the dynamic loader's lock" "$work/waits")" "in 0 of 3 runs" "$at"
row "the same runs: waiting 8 ms or more outside its event loop" \
  "in $(value "runs whose main thread waited 8 ms or more outside its event loop" "$work/waits")" "fewer is sooner" "$at"

echo "measured: $commit, $(nproc) cores"
printf '%s\n' "${rows[@]}" | awk -F'|' '
  BEGIN { printf "%-48s %-30s %-20s %-15s %s\n", "figure", "value", "goal", "build", "load (1 min)" }
  { printf "%-48s %-30s %-20s %-15s %s\n", $1, ($2 == "" ? "none" : $2), $3, $4, $5 }'
