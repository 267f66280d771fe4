#!/usr/bin/env bash
# Times Mivaro from its start to the panel's first frame: tools/measure/startup.sh [runs] [cold|warm]
# Each run is a new user (fresh XDG folders) under its own Xvfb and private session
# bus; "cold" (the default) gives each run a fresh cache folder too, so GStreamer's
# plugin registry is made again in each, as at a new user's first start; "warm" gives each
# run's fresh cache folder a registry made before the first run, as a returning user
# has it; the time runs from starting build/src/mivaro to its "panel: first frame"
# trace line (MIVARO_DEBUG), and on to "stations: first frame", the panel's frame that
# first draws the library's stations on the dial (a run whose dial shows none ends the
# script with no figure). Prints each run and the medians, in milliseconds, and in
# how many runs the Music app's library began to load before the frame; then
# where the time went: for each launch step up to the first frame ("launch: <step>
# at <ms> ms (+<ms>), cpu <ms> ms (+<ms>)"), the median wall time since the step
# before and the main thread's own CPU time in it ("main" holds what went before
# main: the loader and static initialisers), and what the loader does before main
# (from a start that answers --version): the libraries it maps, the relocations
# it binds, and such a start's CPU time and page faults (perf stat, where perf is).
# Also the medians of the main thread's CPU time from exec to the first frame and of
# its page faults (minor faults, read as the frame's line arrives): a count the load
# does not change, most of them first writes to fresh memory, each dear on a virtual
# machine.
# MIVARO_MUSIC_LIBRARY is passed on (tools/measure/big-library.py makes a large one);
# MIVARO_BIN times another build of the program.
# Needs a build (scripts/build.sh) and xvfb (scripts/install-deps.sh test).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
runs=${1:-7}
registry=${2:-cold}
[ "$registry" = cold ] || [ "$registry" = warm ] || { echo "usage: $0 [runs] [cold|warm]" >&2; exit 2; }
app=${MIVARO_BIN:-$root/build/src/mivaro}
[ -x "$app" ] || { echo "no build at $app" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One run inside the X server and session bus: prints the milliseconds.
cat > "$work/time-one.py" <<'INNER'
import os, subprocess, sys, time
app, timeout, steps = sys.argv[1], float(sys.argv[2]), open(sys.argv[3], "w")
faults = open(sys.argv[4], "w")
env = dict(os.environ, MIVARO_DEBUG="1", QT_QPA_PLATFORM="xcb")
start = time.monotonic()
proc = subprocess.Popen([app], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env, text=True)
elapsed = stations = None
dial = 0
for line in proc.stdout:
    # The steps up to the frame: a load begun after it is none of its work.
    if elapsed is None and ("launch: " in line or "library's load begun" in line):
        steps.write(line)
    if "panel: first frame" in line and elapsed is None:
        elapsed = (time.monotonic() - start) * 1000
        # minflt, the 10th field of the main thread's stat; the name before it is in
        # parentheses and may hold spaces.
        with open(f"/proc/{proc.pid}/task/{proc.pid}/stat") as stat:
            faults.write(stat.read().rsplit(")", 1)[1].split()[7] + "\n")
    if "stations shown" in line and "library: dial of " in line:
        dial = int(line.split("library: dial of ")[1].split()[0].replace(",", ""))
    # The panel's frame that first draws stations on the dial, after the library arrived.
    if "stations: first frame" in line:
        stations = (time.monotonic() - start) * 1000
        break
    if time.monotonic() - start > timeout:
        break
proc.terminate()
try:
    proc.wait(10)
except subprocess.TimeoutExpired:
    proc.kill()
if elapsed is None:
    sys.exit("no first frame")
# The placeholder counts as one: a dial of one drew no station.
if stations is None or dial < 2:
    sys.exit(f"no stations drawn on the dial (dial of {dial}): no figure")
print(f"{elapsed:.0f} {stations:.0f}")
INNER

# The registry a returning user has: made by the program's own child, as a start does.
if [ "$registry" = warm ]; then
    # Made with folders as empty as each run's: a user's own plugin folder (under
    # XDG_DATA_HOME) would make it stale to the runs, which have none.
    mkdir -p "$work/registry" "$work/registry-data" "$work/registry-config"
    mkdir -p "$work/registry-config" && printf 'XDG_MUSIC_DIR="%s"\n' "$work/registry-config/Music" > "$work/registry-config/user-dirs.dirs"  # a music folder of its own, never the developer's
    XDG_CACHE_HOME="$work/registry" XDG_DATA_HOME="$work/registry-data" XDG_CONFIG_HOME="$work/registry-config" \
        "$app" --refresh-sound-plugins \
        || { echo "the plugin registry could not be made" >&2; exit 1; }
fi

times=() stations=()
for ((i = 1; i <= runs; i++)); do
    home="$work/run$i"
    mkdir -p "$home/config" "$home/data" "$home/cache" "$home/runtime"
    chmod 700 "$home/runtime"
    [ "$registry" = warm ] && cp -a "$work/registry/." "$home/cache/"
    mkdir -p "$home/config" && printf 'XDG_MUSIC_DIR="%s"\n' "$home/config/Music" > "$home/config/user-dirs.dirs"  # a music folder of its own, never the developer's
    both=$(XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
        XDG_RUNTIME_DIR="$home/runtime" \
        xvfb-run -a -s "-screen 0 1440x900x24" dbus-run-session -- python3 "$work/time-one.py" "$app" 60 "$work/steps$i" "$work/faults$i" \
        2> >(grep -v "Failed to set fd limit" >&2))
    read -r ms shown <<< "$both"
    echo "run $i: first frame $ms ms, stations on screen $shown ms"
    times+=("$ms")
    stations+=("$shown")
done
printf '%s\n' "${times[@]}" | sort -n | awk '{ v[NR] = $1 } END {
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "first frame: median of %d: %s ms (min %s, max %s)\n", NR, m, v[1], v[NR] }'
printf '%s\n' "${stations[@]}" | sort -n | awk '{ v[NR] = $1 } END {
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "stations on screen: median of %d: %s ms (min %s, max %s)\n", NR, m, v[1], v[NR] }'

cat "$work"/faults* | sort -n | awk '{ v[NR] = $1 } END {
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "main thread'\''s page faults to the first frame: median %s (min %s, max %s)\n", m, v[1], v[NR] }'

cat > "$work/steps.py" <<'INNER'
import re, statistics, sys
order, wall, cpu, total = [], {}, {}, []
for line in sys.stdin:
    m = re.search(r"launch: (\S+) at [0-9.]+ ms \(\+([0-9.]+)\), cpu ([0-9.]+) ms \(\+([0-9.]+)\)", line)
    if not m:
        continue
    step = m.group(1)
    if step == "firstFrame":
        total.append(float(m.group(3)))
    if step not in wall:
        order.append(step)
        wall[step], cpu[step] = [], []
    wall[step].append(float(m.group(2)))
    cpu[step].append(float(m.group(4)))
print("launch steps to the first frame, medians:")
print("  %-22s%10s%10s" % ("step", "wall ms", "cpu ms"))
for step in order:
    print("  %-22s%10.1f%10.1f" % (step, statistics.median(wall[step]), statistics.median(cpu[step])))
if total:
    print("main thread's CPU to the first frame: median %.1f ms (min %.1f, max %.1f)"
          % (statistics.median(total), min(total), max(total)))
INNER
cat "$work"/steps* | python3 "$work/steps.py"
# The simulated Music app's library is loaded from the first frame on: a load begun
# before it shares the cores with the frame's own threads.
echo "library's load begun before the first frame: in $(cat "$work"/steps* | grep -c "library's load begun" || true) of $runs runs"
echo "before main: $(ldd "$app" | grep -c '=>') libraries mapped"
LD_DEBUG=statistics "$app" --version 2>&1 >/dev/null \
    | grep -E "number of (relocations|relocations from cache|relative relocations):" | head -3 \
    | sed -E 's/^[[:space:]]*[0-9]+:[[:space:]]*/  /'
# What a start that answers --version costs, loader and all: its CPU time (as loaded
# as the machine is) and its page faults (a count the load does not change, dear on
# some virtual machines), the mean of 30 starts.
if command -v perf >/dev/null; then
    perf stat -r 30 -x, -e task-clock,page-faults "$app" --version 2>&1 >/dev/null | awk -F, '
        $3 == "task-clock" { cpu = $1 } $3 == "page-faults" { faults = $1 }
        END { printf "before main: a --version start takes %.1f ms of CPU, %d page faults (mean of 30)\n", cpu, faults }'
fi
echo "plugin registry: $registry"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
