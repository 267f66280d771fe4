#!/usr/bin/env bash
# What the live pill costs while a long title scrolls in it, in per cent of one core:
#   tools/measure/pill.sh [seconds] [runs]        (default 20 s, 3 runs)
# Two states, the same radio in both (a one-station library whose song has a long
# title, "play" on the bus, the player put away with Ctrl+H):
#   tray   trayer (an XEmbed tray) holds the icon, the pill stands beside it scrolling
#   none   no tray: no icon and no pill
# Each state runs its own Mivaro with fresh XDG folders under its own Xvfb and
# private session bus, QT_QUICK_BACKEND=software, and reads utime+stime from
# /proc/<pid>/stat over the window after a settling wait. The states take turns
# within each run (interleaved, so the machine's load falls on both alike);
# MIVARO_COMPARE_BIN adds a second build whose states take their turns beside the
# first's (A/B on one machine). Prints each window, the medians and
#   live pill scrolling above no tray: <tray - none> % of a core
# MIVARO_BIN: the build to run (default build/src/mivaro). Needs xvfb, trayer, xdotool.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-20}
runs=${2:-3}
app=$(realpath -m "${MIVARO_BIN:-$root/build/src/mivaro}")
other=${MIVARO_COMPARE_BIN:+$(realpath -m "$MIVARO_COMPARE_BIN")}
for program in "$app" ${other:+"$other"} trayer xdotool xvfb-run; do
  command -v "$program" > /dev/null || { echo "pill.sh: $program is missing" >&2; exit 1; }
done
world=$(mktemp -d)
trap 'rm -rf "$world"' EXIT

source "$root/tools/measure/pill-world.sh"
pill_library "$world/library.json"

cat > "$world/one.sh" <<'INNER'
# $1 state, $2 seconds, $3 binary, $4 home, $5 library; PILL_WORLD: pill-world.sh
state=$1 seconds=$2 app=$3 home=$4
source "$PILL_WORLD"
pill_enter "$state" "$home" "$5"
"$app" > "$home.log" 2>&1 &
app_pid=$!
pids+=($app_pid)
sleep 4  # the launch and the library load settle
for window in $(xdotool search --onlyvisible --class '^mivaro$'); do
  eval "$(xdotool getwindowgeometry --shell "$window")"
  if [ "$WIDTH" -gt 64 ]; then xdotool windowfocus --sync "$window" key ctrl+h; break; fi
done
dbus-send --session --type=signal / com.tolvanhurst.mivaro.play
sleep 4  # on air, the pill out
shown=$(xdotool search --onlyvisible --class '^mivaro$' 2> /dev/null | while read -r window; do
  eval "$(xdotool getwindowgeometry --shell "$window")"; echo "${WIDTH}x$HEIGHT"; done | tr '\n' ' ')
# With the tray, the pill must be on screen (a mapped window of Mivaro's no taller
# than a tray's row, wider than tall): a figure without it measures another state.
if [ "$state" = tray ] && ! awk '{ split($0, s, "x"); if (s[2] + 0 <= 40 && s[1] + 0 > s[2] + 0) found = 1 }
    END { exit !found }' RS=' ' <<< "$shown"; then
  echo "$state no live pill on screen (windows shown: $shown): no figure"
  exit 1
fi
ticks() { awk '{ print $14 + $15 }' "/proc/$app_pid/stat"; }
before=$(ticks) start=$(date +%s.%N)
sleep "$seconds"
after=$(ticks) end=$(date +%s.%N)
hz=$(getconf CLK_TCK)
awk -v a="$after" -v b="$before" -v s="$start" -v e="$end" -v hz="$hz" -v n="$state" -v w="$shown" \
  'BEGIN { printf "%-5s %5.2f %% of a core over %.1f s (windows shown: %s)\n", n, 100 * (a - b) / hz / (e - s), e - s, w }'
INNER

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
n=0
for run in $(seq "$runs"); do
  for binary in "$app" ${other:+"$other"}; do
    label=a
    [ "$binary" = "$app" ] || label=b
    for state in tray none; do
      n=$((n + 1))
      line=$(PILL_WORLD="$root/tools/measure/pill-world.sh" xvfb-run -a -s "-screen 0 1280x720x24" dbus-run-session -- \
        bash "$world/one.sh" "$state" "$seconds" "$binary" "$world/$n" "$world/library.json" | tail -1 || true)
      [[ $line != *"no figure"* && -n $line ]] || { echo "pill.sh: run $run $label: ${line:-no line}" >&2; exit 1; }
      echo "run $run $label $line"
      echo "$label $state $(awk '{ print $2 }' <<< "$line")" >> "$world/figures"
    done
  done
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else printf "%.2f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
for label in a ${other:+b}; do
  tray=$(awk -v l="$label" '$1 == l && $2 == "tray" { print $3 }' "$world/figures" | median)
  none=$(awk -v l="$label" '$1 == l && $2 == "none" { print $3 }' "$world/figures" | median)
  binary=$app
  [ "$label" = a ] || binary=$other
  echo "$label ($binary): tray $tray %, none $none % (medians of $runs)"
  prefix=""
  [ "$label" = a ] || prefix="b: "
  awk -v t="$tray" -v o="$none" -v p="$prefix" 'BEGIN { printf "%slive pill scrolling above no tray: %.2f %% of a core\n", p, t - o }'
done
