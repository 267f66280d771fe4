#!/usr/bin/env bash
# Two builds at rest, side by side, in interleaved runs (A, B, A, B, …), so that a load
# that comes and goes falls on both alike:
#   tools/measure/rest-ab.sh PROGRAM_A PROGRAM_B [pairs] [seconds]   (default 3 pairs, 15 s)
# Each pair runs, for each program in turn: tools/measure/cpu.sh's idle state (the
# swipe tip learned) and the dial rolling, and tools/measure/opens.sh's full screen at
# rest ("rest": full screen open with the radio on, two windows, and with it off). Then
# prints each figure's min, median and max per program over its runs, in per cent of
# a core, with the load average as the runs began and ended. A run that reached no
# figure (the scripts check the state on screen) counts none; the live pill has its own
# interleaved A/B (MIVARO_COMPARE_BIN with tools/measure/pill.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
a=$(realpath -m "${1:?usage: rest-ab.sh PROGRAM_A PROGRAM_B [pairs] [seconds]}")
b=$(realpath -m "${2:?usage: rest-ab.sh PROGRAM_A PROGRAM_B [pairs] [seconds]}")
pairs=${3:-3} seconds=${4:-15}
for program in "$a" "$b"; do
  [ -x "$program" ] || { echo "rest-ab.sh: no program at $program" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
load() { cut -d' ' -f1-3 /proc/loadavg; }
echo "load average as the runs began: $(load)"
# One program's run: "figure value" lines into $work/<A|B>.
one() {  # $1 A or B, $2 program
  local build
  build=$(dirname "$(dirname "$2")")
  MIVARO_BUILD_DIR=$build MIVARO_MEASURE_STATES="learned dial" bash "$root/tools/measure/cpu.sh" "$seconds" 2>/dev/null |
    awk '$2 ~ /^[0-9.]+$/ && $3 == "%" { print ($1 == "learned" ? "idle" : "dial rolling"), $2 }' >> "$work/$1" || true
  MIVARO_BIN=$2 MIVARO_CPU_WINDOWS=2 bash "$root/tools/measure/opens.sh" "$seconds" 0 rest 2>/dev/null |
    awk -F': ' '/radio on, four widgets: window/ { sub(/ %.*/, "", $NF); print "full screen, radio on", $NF }
                /radio off: CPU/ { sub(/ %.*/, "", $NF); print "full screen, radio off", $NF }' >> "$work/$1" || true
}
for ((p = 1; p <= pairs; p++)); do
  one A "$a"
  one B "$b"
done
echo "load average as the runs ended: $(load)"
for side in A B; do sed "s/^/$side, one run: /" "$work/$side"; done
for side in A B; do
  program=$a
  [ "$side" = B ] && program=$b
  echo "$side: $program"
  for figure in "idle" "dial rolling" "full screen, radio on" "full screen, radio off"; do
    awk -v f="$figure" 'index($0, f " ") == 1 && substr($0, length(f) + 2) ~ /^[0-9.]+$/ { print substr($0, length(f) + 2) }' \
        "$work/$side" | sort -n | awk -v n="$figure" '
      { x[++k] = $1 }
      END {
        if (!k) { printf "  %s: no figure\n", n; exit }
        median = k % 2 ? x[(k + 1) / 2] : (x[k / 2] + x[k / 2 + 1]) / 2
        printf "  %s: min %.2f, median %.2f, max %.2f %% of a core (%d runs)\n", n, x[1], median, x[k], k
      }'
  done
done
