#!/usr/bin/env bash
# CPU use of Mivaro for a new user, in per cent of one core, in three states:
#   tools/measure/cpu.sh [seconds]          (default 20 s each)
#   tip      idle, the first-run swipe tip showing
#   learned  idle, the tip learned ({"swipeLearned": true} in the settings)
#   dial     the dial moving: a roll control signal every second
# Each state runs its own Mivaro with fresh XDG folders under
#   xvfb-run -a -s "-screen 0 1440x900x24", QT_QUICK_BACKEND=software,
# a private session bus (dbus-run-session), and reads utime+stime from
# /proc/<pid>/stat after a settling wait. MIVARO_BUILD_DIR: the build (default build/);
# MIVARO_MEASURE_STATES: the states to run (default "tip learned dial");
# MIVARO_MEASURE_PLATFORM: the Qt platform (default xcb; offscreen draws nowhere).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${MIVARO_BUILD_DIR:-$root/build}")
seconds=${1:-20}
states=${MIVARO_MEASURE_STATES:-tip learned dial}
[ -x "$build/src/mivaro" ] || { echo "cpu.sh: $build/src/mivaro is missing; build it first" >&2; exit 1; }
world=$(mktemp -d)
trap 'rm -rf "$world"' EXIT

cat > "$world/one.sh" <<'INNER'
# $1 state, $2 seconds, $3 build, $4 world
state=$1 seconds=$2 build=$3 home=$4/$1
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
       XDG_RUNTIME_DIR="$home/runtime" QT_QPA_PLATFORM="${MIVARO_MEASURE_PLATFORM:-xcb}" QT_QUICK_BACKEND=software
mkdir -p "$XDG_CONFIG_HOME/Mivaro" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
learned=false
[ "$state" = tip ] || learned=true
# The settings file's format: src/platform/files/Defaults.cpp.
printf '{ "swipeLearned": %s }\n' "$learned" > "$XDG_CONFIG_HOME/Mivaro/com.tolvanhurst.mivaro.json"
"$build/src/mivaro" >/dev/null 2>&1 &
app=$!
ticks() { awk '{ print $14 + $15 }' "/proc/$app/stat"; }
sleep 5  # the launch and the library load settle
driver=
if [ "$state" = dial ]; then
  ( while :; do dbus-send --session --type=signal / com.tolvanhurst.mivaro.roll; sleep 1; done ) &
  driver=$!
  sleep 1
fi
before=$(ticks) start=$(date +%s.%N)
sleep "$seconds"
after=$(ticks) end=$(date +%s.%N)
[ -n "$driver" ] && kill "$driver"
kill "$app"; wait "$app" 2>/dev/null || true
hz=$(getconf CLK_TCK)
awk -v a="$after" -v b="$before" -v s="$start" -v e="$end" -v hz="$hz" -v n="$state" \
  'BEGIN { printf "%-8s %5.1f %% of a core over %.1f s\n", n, 100 * (a - b) / hz / (e - s), e - s }'
INNER

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for state in $states; do
  xvfb-run -a -s "-screen 0 1440x900x24" dbus-run-session -- bash "$world/one.sh" "$state" "$seconds" "$build" "$world"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
