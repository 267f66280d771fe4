#!/usr/bin/env bash
# Counts the instructions the main thread runs while one library load (the
# playlists' counts, then the albums) reaches the Stations page's rows with 1,000
# stations on the dial, which load does not change as it does times:
# tools/measure/station-rows.sh [build dir, default build]
# Under callgrind, collecting only inside the catalog's two setters (the rows
# follow them at once); prints the instructions per load. Needs valgrind and the
# benchmarks built (bash scripts/build.sh benchmarks, or ninja bench_stations_page).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
bench=${1:-$root/build}/bench/bench_stations_page
[ -x "$bench" ] || { echo "no benchmark at $bench" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "station-rows.sh needs valgrind" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
loads=4  # the benchmark's iterations
QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --collect-atstart=no \
  --toggle-collect='MusicCatalog::setAllPlaylists*' --toggle-collect='MusicCatalog::setAllAlbums*' \
  --callgrind-out-file="$work/out" "$bench" --benchmark_filter=BM_StationRowsFollowALibraryLoad \
  > /dev/null 2> "$work/valgrind"
total=$(callgrind_annotate "$work/out" | sed -n 's/^ *\([0-9,]*\) .*PROGRAM TOTALS.*/\1/p' | tr -d ,)
echo "a library load reaching 1,000 station rows: $((total / loads)) instructions"
