#!/usr/bin/env bash
# Decodes under a busy machine: runs the AIFF decode tests N times on two cores
# while a CPU hog of four workers is pinned to the same cores, and prints the runs
# that stalled (a test failed, or a decode gave up) and the slowest decode.
#
# Usage: bench/decode-stalls.sh [N=200] [--registry FILE]
#   --registry FILE  each run starts GStreamer with a fresh copy of FILE as its
#                    plugin registry: a registry from before the plugin set
#                    changed makes every run a first run after the change.
# Environment: BUILD (default build), CORES (default 0,1). Logs of stalled runs
# stay in the folder printed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=200
registry=
while [ $# -gt 0 ]; do
  case "$1" in
    --registry) registry=$(realpath "$2"); shift 2 ;;
    *) runs=$1; shift ;;
  esac
done
build=${BUILD:-build}
cores=${CORES:-0,1}
binary=$build/tests/radio/test_radio
filter='Fixtures/SoundDecode.*aiff*:SoundTest.ImportWhoseRemovalFails*'
[ -x "$binary" ] || { echo "no $binary: build test_radio first" >&2; exit 1; }

logs=$(mktemp -d /tmp/decode-stalls.XXXXXX)
hog=()
stop_hog() { for pid in "${hog[@]}"; do kill "$pid" 2>/dev/null || true; done; }
trap stop_hog EXIT
if command -v stress-ng > /dev/null; then
  taskset -c "$cores" stress-ng --cpu 4 --quiet > /dev/null 2>&1 &
  hog+=($!)
else
  for _ in 1 2 3 4; do
    taskset -c "$cores" bash -c 'while :; do :; done' &
    hog+=($!)
  done
fi

export QT_QPA_PLATFORM=offscreen MIVARO_DEBUG=1 GST_DEBUG=${GST_DEBUG:-3} GST_DEBUG_NO_COLOR=1
stalls=0
slowest_decode=0
slowest_what=
slowest_run=0
for i in $(seq 1 "$runs"); do
  log=$logs/run-$i.log
  if [ -n "$registry" ]; then
    cp "$registry" "$logs/registry.bin"
    export GST_REGISTRY_1_0=$logs/registry.bin
  fi
  begin=$(date +%s%N)
  status=0
  taskset -c "$cores" "$binary" --gtest_filter="$filter" > "$log" 2>&1 || status=$?
  took=$(( ($(date +%s%N) - begin) / 1000000 ))
  (( took > slowest_run )) && slowest_run=$took
  # "sound: read <file> in <ms> ms", one line per decode.
  while read -r ms what; do
    if (( ms > slowest_decode )); then slowest_decode=$ms; slowest_what="$what (run $i)"; fi
  done < <(sed -n 's/.*sound: \(read\|could not read\) \(.*\) in \([0-9]*\) ms$/\3 \2/p' "$log")
  if [ "$status" -ne 0 ] || grep -q 'gave up after' "$log"; then
    stalls=$((stalls + 1))
    echo "run $i: stalled (exit $status, $took ms), log $log"
    grep -h 'gave up after\|FAILED  \]' "$log" | head -3
  else
    rm -f "$log"
  fi
done
echo "runs: $runs, stalls: $stalls, slowest decode: $slowest_decode ms ${slowest_what:+($slowest_what)}, slowest run: $slowest_run ms"
echo "logs: $logs"
[ "$stalls" -eq 0 ]
