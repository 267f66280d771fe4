#!/usr/bin/env bash
# What reading the library file of 50,000 tracks costs in memory, which load does
# not change: tools/measure/library-read.sh [build dir, default build]
# Runs the benchmark BM_ReadLibraryFile under heaptrack, once a track at a time (as
# a plainly laid out file is read) and once parsed whole (as any other is), and
# prints for each the heap's peak (the file's bytes and the file's document or the
# track in hand, beside the library being made) and what the library read holds.
# Needs heaptrack and the benchmarks built (bash scripts/build.sh benchmarks, or
# ninja bench_music).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
bench=${1:-$root/build}/bench/bench_music
[ -x "$bench" ] || { echo "no benchmark at $bench" >&2; exit 1; }
command -v heaptrack >/dev/null || { echo "library-read.sh needs heaptrack" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
peak() {  # $1 name, then the benchmark's arguments: the heap's peak in MB
  local name=$1
  shift
  heaptrack -o "$work/$name" "$bench" "$@" > "$work/$name.out" 2>&1
  heaptrack_print -f "$work/$name.zst" --print-peaks 0 --print-allocators 0 --print-leaks 0 \
    --print-temporary 0 --print-histogram 0 2>/dev/null |
    sed -n 's/^peak heap memory consumption: //p' |
    awk '/K$/ { print $1 / 1024; next } /M$/ { print $1 + 0; next } /G$/ { print $1 * 1024; next } { print $1 / 1048576 }'
}
# The benchmarks' world alone (its made-up library in the simulated app): no benchmark runs.
base=$(peak base --benchmark_filter='^none$')
for whole in 0 1; do
  name=$([ $whole = 0 ] && echo "a track at a time" || echo "parsed whole")
  top=$(peak "read$whole" --benchmark_filter="BM_ReadLibraryFile/whole:$whole/" --benchmark_min_time=0)
  held=$(sed -n 's/.*held_MB=\([0-9.]*\).*/\1/p' "$work/read$whole.out" | head -1)
  awk -v name="$name" -v top="$top" -v base="$base" -v held="$held" 'BEGIN {
    printf "reading 50,000 tracks, %s: peak %.1f MB above the world'"'"'s, the library read holds %.1f MB\n",
      name, top - base, held }'
done
