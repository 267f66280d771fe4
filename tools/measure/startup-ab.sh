#!/usr/bin/env bash
# Times two builds of Mivaro from start to the panel's first frame in interleaved
# runs (A, B, A, B, …), so that a load that comes and goes falls on both alike:
#   tools/measure/startup-ab.sh PROGRAM_A PROGRAM_B [pairs]
# Each run is one tools/measure/startup.sh run (a new user under its own Xvfb and
# session bus). Prints each program's min, median and max over its runs, in
# milliseconds, to the first frame and to the stations on screen, then those of the
# main thread's CPU time and page faults from exec to the first frame, and the load
# average as the runs began and ended.
# MIVARO_MUSIC_LIBRARY is passed on (tools/measure/big-library.py makes a large one).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
a=${1:?usage: startup-ab.sh PROGRAM_A PROGRAM_B [pairs]}
b=${2:?usage: startup-ab.sh PROGRAM_A PROGRAM_B [pairs]}
pairs=${3:-15}
load() { cut -d' ' -f1-3 /proc/loadavg; }
echo "load average as the runs began: $(load)"
# One run: "<ms> <stations ms> <main thread's CPU ms> <main thread's page faults>",
# from "run 1: first frame <ms> ms, stations on screen <ms> ms".
one() {
  MIVARO_BIN=$1 bash "$root/tools/measure/startup.sh" 1 | awk '
    /^run 1: / { ms = $5; stations = $10 }
    /^main thread.s CPU to the first frame: / { cpu = $9 }
    /^main thread.s page faults to the first frame: / { faults = $10 }
    END { print ms, stations, cpu, faults }'
}
times_a=() times_b=() stations_a=() stations_b=() cpu_a=() cpu_b=() faults_a=() faults_b=()
for ((i = 1; i <= pairs; i++)); do
  read -r ms stations cpu faults < <(one "$a")
  times_a+=("$ms") stations_a+=("$stations") cpu_a+=("$cpu") faults_a+=("$faults")
  read -r ms stations cpu faults < <(one "$b")
  times_b+=("$ms") stations_b+=("$stations") cpu_b+=("$cpu") faults_b+=("$faults")
done
summary() {  # label, unit, values...
  local label=$1 unit=$2
  shift 2
  printf '%s\n' "$@" | sort -n | awk -v label="$label" -v unit="$unit" '{ v[NR] = $1 } END {
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%s: median of %d: %s%s (min %s, max %s)\n", label, NR, m, unit, v[1], v[NR] }'
}
summary "A $a" " ms" "${times_a[@]}"
summary "B $b" " ms" "${times_b[@]}"
summary "A stations on screen" " ms" "${stations_a[@]}"
summary "B stations on screen" " ms" "${stations_b[@]}"
summary "A main thread's CPU" " ms" "${cpu_a[@]}"
summary "B main thread's CPU" " ms" "${cpu_b[@]}"
summary "A main thread's page faults" "" "${faults_a[@]}"
summary "B main thread's page faults" "" "${faults_b[@]}"
echo "load average as the runs ended: $(load)"
