#!/usr/bin/env bash
# How long the build takes, cold and from the cache:
#   tools/measure/build.sh [cold|warm|touch|all|cpu]   (default all: cold, warm, touch)
# cold   `bash scripts/test.sh` in a fresh clone of this checkout's commit, on the cores
#        MIVARO_MEASURE_CORES (default 0,1) with MIVARO_JOBS (default 2) compiles and
#        tests at once, with an empty compiler cache of its own, so the shared cache is
#        neither read nor filled: a small machine's first build.
# warm   the same in a second fresh clone, with the cache the cold run filled.
# touch  in the warm clone, one source of the radio layer touched, then everything
#        the suite needs rebuilt and relinked on MIVARO_TOUCH_CORES (default 0-7)
#        with MIVARO_TOUCH_JOBS (default 8) compiles.
# cpu    the processor time of a build of everything without the compiler cache
#        (configure and build, user and system seconds of every process): the figure
#        that does not depend on the load, on MIVARO_MEASURE_CORES with MIVARO_JOBS.
# Each run prints the wall time of configure, build and tests, the build's steps'
# wall time summed (in all and by kind: compiles, moc, links...) and the load
# average (1 min) as it began; the whole output of a run and ninja's
# log stay in MIVARO_MEASURE_DIR (default a new temporary folder), which warm and
# touch reuse: give the same folder to each when run one at a time. Only committed
# work is measured (a clone), and packages must be installed first
# (scripts/install-deps.sh test).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
what=${1:-all}
work=${MIVARO_MEASURE_DIR:-$(mktemp -d)}
mkdir -p "$work"
work=$(realpath "$work")
cores=${MIVARO_MEASURE_CORES:-0,1}
jobs=${MIVARO_JOBS:-2}
touch_cores=${MIVARO_TOUCH_CORES:-0-7}
touch_jobs=${MIVARO_TOUCH_JOBS:-8}
commit=$(git -C "$root" rev-parse HEAD)
# The runs' own cache: an empty one for the cold run, kept for the warm one.
export CCACHE_DIR="$work/ccache"

load() { cut -d' ' -f1 /proc/loadavg; }
seconds() { awk -v s="$1" 'BEGIN { printf "%d min %02d s", s / 60, s % 60 }'; }

# clone NAME: a fresh clone of this checkout's commit in $work/NAME.
clone() {
  rm -rf "${work:?}/$1"
  git clone -q "$root" "$work/$1"
  git -C "$work/$1" checkout -q --detach "$commit"
}

# kinds NINJA_LOG: the steps' wall time summed by kind of step, the largest first.
kinds() {
  awk -F'\t' 'NR > 1 && !seen[$1 " " $2 " " $5]++ {
      o = $4; k = "other"
      if (o ~ /cmake_pch/) k = "precompiled headers"
      else if (o ~ /mocs_compilation\.cpp\.o$/) k = "moc output compiles"
      else if (o ~ /autogen\/timestamp$/) k = "moc"
      else if (o ~ /^tests\/.*\.o$/) k = "test compiles"
      else if (o ~ /qml|\.rcc\//) k = "QML and resources"
      else if (o ~ /\.o$/) k = "layer and tool compiles"
      else if (o ~ /\.a$/ || o !~ /\./) k = "links"
      s[k] += ($2 - $1) / 1000; n[k]++
    }
    END { for (k in s) printf "%d\t%d\t%s\n", s[k], n[k], k }' "$1" |
    sort -rn | awk -F'\t' '{ printf "    %-24s %5d s in %d steps\n", $3, $1, $2 }'
}

# suite NAME: scripts/test.sh in the clone NAME, each line of its output stamped with
# the time it came, to split configure (until the build files are written), build
# (until the tests start) and tests.
suite() {
  local name=$1 log="$work/$1.log" start load_start status=0
  load_start=$(load)
  start=$EPOCHREALTIME
  (cd "$work/$name" && MIVARO_JOBS=$jobs taskset -c "$cores" bash scripts/test.sh 2>&1) |
    while IFS= read -r line; do printf '%s %s\n' "$EPOCHREALTIME" "$line"; done > "$log" ||
    status=$?
  local end=$EPOCHREALTIME
  local configured built
  configured=$(grep -m1 ' -- Build files have been written' "$log" | cut -d' ' -f1)
  built=$(grep -m1 ' Test project ' "$log" | cut -d' ' -f1)
  : "${configured:=$end}" "${built:=$end}"
  local cpu
  # A step with several outputs has a line for each: counted once.
  cpu=$(awk -F'\t' 'NR > 1 && !seen[$1 " " $2 " " $5]++ { s += $2 - $1 } END { printf "%d", s / 1000 }' "$work/$name/build/.ninja_log")
  echo "$name: cores $cores, -j$jobs, load $load_start at the start, compiler cache $CCACHE_DIR"
  echo "  configure $(seconds "$(echo "$configured - $start" | bc)")"
  echo "  build     $(seconds "$(echo "$built - $configured" | bc)") (the compiles' and links' wall time summed: $(seconds "$cpu"))"
  kinds "$work/$name/build/.ninja_log"
  echo "  tests     $(seconds "$(echo "$end - $built" | bc)")"
  echo "  in all    $(seconds "$(echo "$end - $start" | bc)")"
  grep -E ' ([0-9]+% tests passed|The following tests FAILED)' "$log" | cut -d' ' -f2- | sed 's/^/  /' || true
  # Only the list under "The following tests FAILED" (the one of tests that did not run looks alike).
  cut -d' ' -f2- "$log" | awk '/^The following tests/ { failed = /FAILED/; next } failed && /^[ \t]+[0-9]+ - / { print "  failed: " $0 }'
  ccache --show-stats 2>/dev/null | grep -E 'Hits|Misses' | head -3 | sed 's/^/  ccache /' || true
  cp "$work/$name/build/.ninja_log" "$work/$name.ninja_log"
  return 0
}

if [ "$what" = cold ] || [ "$what" = all ]; then
  rm -rf "$CCACHE_DIR"
  clone cold
  suite cold
fi
if [ "$what" = warm ] || [ "$what" = all ]; then
  ccache --zero-stats > /dev/null
  clone warm
  suite warm
fi
if [ "$what" = touch ] || [ "$what" = all ]; then
  tree="$work/warm"
  [ -f "$tree/build/build.ninja" ] || { echo "touch: build the warm clone first (warm)" >&2; exit 1; }
  source=$tree/src/radio/Tuner.cpp
  load_start=$(load)
  touch "$source"
  start=$EPOCHREALTIME
  # Compiled anew as an edit would be, not served by the cache (the contents are unchanged).
  CCACHE_RECACHE=1 taskset -c "$touch_cores" cmake --build "$tree/build" -- -j"$touch_jobs" > "$work/touch.log"
  end=$EPOCHREALTIME
  steps=$(grep -c '^\[' "$work/touch.log" || true)
  echo "touch: src/radio/Tuner.cpp, cores $touch_cores, -j$touch_jobs, load $load_start at the start"
  echo "  rebuilt and relinked in $(seconds "$(echo "$end - $start" | bc)") ($steps steps)"
fi
if [ "$what" = cpu ]; then
  clone cpu
  load_start=$(load)
  (cd "$work/cpu" && CCACHE_DISABLE=1 MIVARO_JOBS=$jobs taskset -c "$cores" \
    /usr/bin/time -f '%U %S' -o "$work/cpu.time" bash scripts/build.sh > "$work/cpu.log" 2>&1)
  read -r user system < "$work/cpu.time"
  echo "cpu: no compiler cache, cores $cores, -j$jobs, load $load_start at the start"
  awk -v u="$user" -v s="$system" 'BEGIN { printf "  configure and build: %d CPU-s (user %d, system %d)\n", u + s, u, s }'
fi
echo "(logs in $work)"
