#!/usr/bin/env bash
# What starting a process per test costs: the processor time (user and system
# seconds of every process) and wall time of running test programs' tests one
# process per test, as CTest once did, and one process per suite, as it does now:
#   tools/measure/test-processes.sh [program...]   (default every gtest program of build/tests)
# MIVARO_BUILD_DIR: the build (default build/); MIVARO_JOBS processes at once (default 2).
# Offscreen, on a session bus of its own, as scripts/test.sh runs them. Prints per mode
#   per test: N processes, C CPU-s, W s
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${MIVARO_BUILD_DIR:-$root/build}")
jobs=${MIVARO_JOBS:-2}
if [ $# -eq 0 ]; then
  mapfile -t programs < <(find "$build/tests" -name '*_suites.cmake' | sed 's/_suites\.cmake$//' | sort)
else
  programs=("$@")
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$work/runtime"

# One line per process to start, "program filter", for each mode.
for program in "${programs[@]}"; do
  program=$(realpath "$program")
  "$program" --gtest_list_tests 2>/dev/null | awk -v p="$program" '
    /^[^ ]/ { suite = $1; sub(/\.$/, "", suite); if (suite !~ /(^|\/)DISABLED_/) print p, "--gtest_filter=" suite ".*" > "/dev/stderr"; next }
    suite !~ /(^|\/)DISABLED_/ && $1 !~ /^DISABLED_/ { print p, "--gtest_filter=" suite "." $1 }' \
    >> "$work/tests" 2>> "$work/suites"
done

for mode in tests suites; do
  start=$EPOCHREALTIME
  # time counts every process xargs waited for.
  dbus-run-session -- /usr/bin/time -f '%U %S' -o "$work/time" \
    xargs -P "$jobs" -L 1 sh -c 'cd "$(dirname "$0")" && exec "$0" "$@" > /dev/null 2>&1' < "$work/$mode" \
    2> /dev/null || echo "test-processes.sh: a test failed while measuring per ${mode%s}" >&2
  end=$EPOCHREALTIME
  awk -v m="${mode%s}" -v n="$(wc -l < "$work/$mode")" -v w="$(echo "$end - $start" | bc)" \
    '{ printf "per %s: %d processes, %.1f CPU-s, %.1f s\n", m, n, $1 + $2, w }' "$work/time"
done
