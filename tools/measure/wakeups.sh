#!/usr/bin/env bash
# How late this machine wakes a sleeping process, with nothing of Mivaro's running:
#   tools/measure/wakeups.sh [seconds]
# One process pinned to each core sleeps 4 ms at a time for `seconds` (60 by default)
# and counts how far past each wake-up it came back. On a virtual machine whose cores
# are not always scheduled on time these late wake-ups reach tens of milliseconds
# with the machine idle; the stall probe tells them apart in Mivaro's own stalls
# ("woken … ms late"), and this is the figure to compare them with.
set -euo pipefail
seconds=${1:-60}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/sleeper.py" <<'INNER'
import sys, time
seconds, tick = float(sys.argv[1]), 0.004
worst, over, end = 0.0, 0, time.monotonic() + seconds
while time.monotonic() < end:
    asleep = time.monotonic()
    time.sleep(tick)
    late = (time.monotonic() - asleep - tick) * 1000
    worst = max(worst, late)
    over += late >= 12
print(f"{worst:.1f} {over}")
INNER
cores=$(nproc)
for ((core = 0; core < cores; ++core)); do
  taskset -c "$core" python3 "$work/sleeper.py" "$seconds" > "$work/core$core" &
done
wait
cat "$work"/core* | awk -v s="$seconds" -v n="$cores" '
  { if ($1 > worst) worst = $1; over += $2; if ($2) cores++ }
  END { printf "late wake-ups of a process sleeping 4 ms at a time, %d cores for %d s: worst %.1f ms; %d of 12 ms or more, on %d cores\n", n, s, worst, over, cores }'
