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
# Each state is checked on screen around its window, with the trace (MIVARO_DEBUG) and
# xdotool (tools/measure/on-screen.sh): the player panel mapped in every state; the
# swipe tip playing from before the window to its end (tip), or never (learned); a
# roll told in the trace for every two seconds of the window (dial). A state not
# reached prints "no figure" with the reason, and the script ends with no figure.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${MIVARO_BUILD_DIR:-$root/build}")
seconds=${1:-20}
states=${MIVARO_MEASURE_STATES:-tip learned dial}
[ -x "$build/src/mivaro" ] || { echo "cpu.sh: $build/src/mivaro is missing; build it first" >&2; exit 1; }
world=$(mktemp -d)
trap 'rm -rf "$world"' EXIT

cat > "$world/one.sh" <<'INNER'
# $1 state, $2 seconds, $3 build, $4 world; ON_SCREEN: on-screen.sh
state=$1 seconds=$2 build=$3 home=$4/$1
source "$ON_SCREEN"
mkdir -p "$home/config" && printf 'XDG_MUSIC_DIR="%s"\n' "$home/config/Music" > "$home/config/user-dirs.dirs"  # a music folder of its own, never the developer's
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
       XDG_RUNTIME_DIR="$home/runtime" QT_QPA_PLATFORM="${MIVARO_MEASURE_PLATFORM:-xcb}" QT_QUICK_BACKEND=software \
       MIVARO_DEBUG=1
mkdir -p "$XDG_CONFIG_HOME/Mivaro" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
learned=false
[ "$state" = tip ] || learned=true
# The settings file's format: src/platform/files/Defaults.cpp.
printf '{ "swipeLearned": %s }\n' "$learned" > "$XDG_CONFIG_HOME/Mivaro/com.tolvanhurst.mivaro.json"
trace="$home/trace"
"$build/src/mivaro" > "$trace" 2>/dev/null &
app=$!
ticks() { awk '{ print $14 + $15 }' "/proc/$app/stat"; }
sleep 5  # the launch and the library load settle
driver=
if [ "$state" = dial ]; then
  ( while :; do dbus-send --session --type=signal / com.tolvanhurst.mivaro.roll; sleep 1; done ) &
  driver=$!
  sleep 1
fi
from=$(lines "$trace") tip=$(swipe_tip "$trace") told=$(grep -c " swipe tip: " "$trace" || true)
before=$(ticks) start=$(date +%s.%N)
sleep "$seconds"
after=$(ticks) end=$(date +%s.%N)
[ -n "$driver" ] && kill "$driver"
panel=$(panel_mapped || echo none)
rolls=$(tail -n +"$((from + 1))" "$trace" | grep -c " roll: " || true)
kill "$app"; wait "$app" 2>/dev/null || true
# The state measured, on screen through the window; else no figure.
why=
[ "$panel" = none ] && why="the player panel is not mapped"
case $state in
  tip) [ "$tip" = playing ] && [ "$(grep -c " swipe tip: " "$trace" || true)" = "$told" ] \
         || why="${why:+$why; }the swipe tip did not play through the window (as it began: $tip, as it ended: $(swipe_tip "$trace"))" ;;
  learned) [ "$(swipe_tip "$trace")" = "never told" ] || why="${why:+$why; }the swipe tip played" ;;
  dial) [ $((rolls * 2)) -ge "${seconds%.*}" ] || why="${why:+$why; }$rolls rolls told in $seconds s" ;;
esac
if [ -n "$why" ]; then
  echo "$state no figure: $why"
  exit 1
fi
hz=$(getconf CLK_TCK)
awk -v a="$after" -v b="$before" -v s="$start" -v e="$end" -v hz="$hz" -v n="$state" \
  -v p="$panel" 'BEGIN { printf "%-8s %5.1f %% of a core over %.1f s (panel %s on screen)\n", n, 100 * (a - b) / hz / (e - s), e - s, p }'
INNER

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
failed=0
for state in $states; do
  ON_SCREEN="$root/tools/measure/on-screen.sh" xvfb-run -a -s "-screen 0 1440x900x24" dbus-run-session -- \
    bash "$world/one.sh" "$state" "$seconds" "$build" "$world" 2> >(grep -v "Failed to set fd limit" >&2) || failed=1
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
exit $failed
