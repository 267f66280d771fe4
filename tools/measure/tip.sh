#!/usr/bin/env bash
# What the first-run swipe tip costs while it plays, for one build or two side by side:
#   tools/measure/tip.sh [seconds] [runs]        (default 8 s, 4 runs)
# Each run starts Mivaro as a new user (fresh XDG folders, "swipeLearned" false) under
# its own Xvfb and private session bus, QT_QUICK_BACKEND=software, its X connection
# through xtrace, waits for the launch to settle and then, over the window, reads
# utime+stime from /proc/<pid>/stat (per cent of a core: depends on the load) and
# counts what the X server was given to copy (load does not change it):
#   frames   bursts of image uploads to a window (uploads less than 2 ms apart are one)
#   pixels   the pixels of those uploads, per second
# MIVARO_BIN: the build (default build/src/mivaro); MIVARO_COMPARE_BIN adds a second
# build whose runs take turns with the first's (A, B, A, B, …). Prints each run and the
# medians. Each window is checked on screen (tools/measure/on-screen.sh): the player
# panel mapped and the tip playing, by the trace (MIVARO_DEBUG), from before the window
# to its end; a run that does not reach that state prints "no figure" with the reason,
# and the script ends with no figure. Needs xtrace, xdotool and xvfb-run.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-8}
runs=${2:-4}
app=$(realpath -m "${MIVARO_BIN:-$root/build/src/mivaro}")
other=${MIVARO_COMPARE_BIN:+$(realpath -m "$MIVARO_COMPARE_BIN")}
for program in "$app" ${other:+"$other"} xtrace xdotool xvfb-run; do
  command -v "$program" > /dev/null || { echo "tip.sh: $program is missing" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/one.sh" <<'INNER'
# $1 binary, $2 seconds, $3 home; ON_SCREEN: on-screen.sh; prints "<cpu %>", or "no
# figure: <why>", and leaves $3.xtrace, $3.window
app=$1 seconds=$2 home=$3
source "$ON_SCREEN"
mkdir -p "$home/config" && printf 'XDG_MUSIC_DIR="%s"\n' "$home/config/Music" > "$home/config/user-dirs.dirs"  # a music folder of its own, never the developer's
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
       XDG_RUNTIME_DIR="$home/runtime" QT_QPA_PLATFORM=xcb QT_QUICK_BACKEND=software MIVARO_DEBUG=1
mkdir -p "$XDG_CONFIG_HOME/Mivaro" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# The settings file's format: src/platform/files/Defaults.cpp.
printf '{ "swipeLearned": false }\n' > "$XDG_CONFIG_HOME/Mivaro/com.tolvanhurst.mivaro.json"
# xtrace stands in as the first free display above the server's own.
n=$(( ${DISPLAY#:} + 1 ))
while [ -e "/tmp/.X11-unix/X$n" ]; do n=$(( n + 1 )); done
xtrace -c -D ":$n" --monotonic-timestamps -o "$home.xtrace" > /dev/null 2>&1 &
xtrace=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
trace="$home.trace"
DISPLAY=":$n" "$app" > "$trace" 2> /dev/null &
pid=$!
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
now() { python3 -c 'import time; print(time.monotonic())'; }
sleep 10  # the launch, the library load and the windows made ahead settle
tip=$(swipe_tip "$trace") told=$(grep -c " swipe tip: " "$trace" || true)
before=$(ticks) start=$(now)
sleep "$seconds"
after=$(ticks) end=$(now)
panel=$(panel_mapped || echo none)
kill "$pid"; wait "$pid" 2> /dev/null || true
kill "$xtrace"; wait "$xtrace" 2> /dev/null || true
echo "$start $end" > "$home.window"
# The tip on screen through the window; else no figure.
if [ "$panel" = none ]; then
  echo "no figure: the player panel is not mapped"
  exit 0
fi
if [ "$tip" != playing ] || [ "$(grep -c " swipe tip: " "$trace" || true)" != "$told" ]; then
  echo "no figure: the swipe tip did not play through the window (as it began: $tip, as it ended: $(swipe_tip "$trace"))"
  exit 0
fi
awk -v a="$after" -v b="$before" -v s="$start" -v e="$end" -v hz="$(getconf CLK_TCK)" \
  'BEGIN { printf "%.2f\n", 100 * (a - b) / hz / (e - s) }'
INNER

cat > "$work/count.py" <<'PY'
import re, sys
start, end = map(float, open(sys.argv[1]).read().split())
image = re.compile(r"^(\d+\.\d+) .*PutImage .*?drawable=(0x[0-9a-f]+) .*?(?:src-width=(\d+) src-height=(\d+)"
                   r"|width=(\d+) height=(\d+))")
windows, frames, pixels, last = set(), 0, 0, None
for line in open(sys.argv[2], errors="replace"):
    if "CreateWindow" in line and (made := re.search(r"CreateWindow .*?window=(0x[0-9a-f]+)", line)):
        windows.add(made.group(1))
    found = image.match(line)
    if not found or found.group(2) not in windows:
        continue
    at = float(found.group(1))
    if not start <= at < end:
        continue
    if last is None or at - last > 0.002:
        frames += 1
    last = at
    w, h = (found.group(3), found.group(4)) if found.group(3) else (found.group(5), found.group(6))
    pixels += int(w) * int(h)
print(f"{frames / (end - start):.1f} {pixels / (end - start):.0f}")
PY

measure() {  # label, binary, run
  local home="$work/$1-$3"
  local cpu counts
  cpu=$(ON_SCREEN="$root/tools/measure/on-screen.sh" xvfb-run -a -s "-screen 0 1440x900x24" dbus-run-session -- \
    bash "$work/one.sh" "$2" "$seconds" "$home" 2> /dev/null)
  if [[ -z $cpu || $cpu == "no figure"* ]]; then
    echo "$1: ${cpu:-no figure: the run printed nothing}"
    echo "swipe tip: no figure"
    exit 1
  fi
  counts=$(python3 "$work/count.py" "$home.window" "$home.xtrace")
  rm -f "$home.xtrace"
  echo "$1 ${cpu} ${counts}" | tee -a "$work/results" \
    | awk '{ printf "%s: %s %% of a core, %s frames/s, %s pixels/s uploaded\n", $1, $2, $3, $4 }'
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for run in $(seq "$runs"); do
  measure A "$app" "$run"
  [ -n "$other" ] && measure B "$other" "$run"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$work/results" <<'PY'
import statistics, sys
rows = {}
for line in open(sys.argv[1]):
    label, cpu, frames, pixels = line.split()
    rows.setdefault(label, []).append((float(cpu), float(frames), float(pixels)))
for label, values in rows.items():
    cpu, frames, pixels = (statistics.median(v[i] for v in values) for i in range(3))
    print(f"swipe tip {label}, median of {len(values)}: {cpu:.2f} % of a core, {frames:.1f} frames/s, "
          f"{pixels:.0f} pixels/s uploaded")
PY
