#!/usr/bin/env bash
# Times two builds of Mivaro from start to the panel's first frame in interleaved
# runs (A, B, A, B, …), so that a load that comes and goes falls on both alike:
#   tools/measure/startup-ab.sh PROGRAM_A PROGRAM_B [pairs]
# Each run is one tools/measure/startup.sh run (a new user under its own Xvfb and
# session bus). Prints each program's min, median and max over its runs, in
# milliseconds, and the load average as the runs began and ended.
# MIVARO_MUSIC_LIBRARY is passed on (tools/measure/big-library.py makes a large one).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
a=${1:?usage: startup-ab.sh PROGRAM_A PROGRAM_B [pairs]}
b=${2:?usage: startup-ab.sh PROGRAM_A PROGRAM_B [pairs]}
pairs=${3:-15}
load() { cut -d' ' -f1-3 /proc/loadavg; }
echo "load average as the runs began: $(load)"
one() { MIVARO_BIN=$1 bash "$root/tools/measure/startup.sh" 1 | sed -n 's/^run 1: \([0-9]*\) ms$/\1/p'; }
times_a=() times_b=()
for ((i = 1; i <= pairs; i++)); do
  times_a+=("$(one "$a")")
  times_b+=("$(one "$b")")
done
summary() {  # label, times...
  local label=$1
  shift
  printf '%s\n' "$@" | sort -n | awk -v label="$label" '{ v[NR] = $1 } END {
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%s: median of %d: %s ms (min %s, max %s)\n", label, NR, m, v[1], v[NR] }'
}
summary "A $a" "${times_a[@]}"
summary "B $b" "${times_b[@]}"
echo "load average as the runs ended: $(load)"
