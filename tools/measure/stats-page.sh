#!/usr/bin/env bash
# The Stats page over a record with a long title: tools/measure/stats-page.sh
# [title characters] [open|navigate] (default 1048576, open). Starts Mivaro for a new
# user (its own Xvfb and private session bus, MIVARO_STALL_PROBE: the longest stall of
# the main thread every 5 s) over a library of twenty playlists with album covers;
# its record this year holds listens on five of those stations, two of them with that
# title. "open" opens Settings on the Stats page 6 s after the start (the window made
# with it); "navigate" opens Settings on General then, and goes to the Stats page in
# that open window 14 s later. Prints the stall reports before and after the Stats
# page came, then the longest after it and how long the main thread itself ran during
# it (on a loaded machine the rest is waiting for a core), and the most the main thread
# ran between two of the probe's ticks: its own longest stretch of work, which load
# does not lengthen. MIVARO_BIN runs another build; MIVARO_OPEN_AT moves the first
# opening from 6 s to that many seconds after the start (on a loaded machine the
# windows made ahead may still be in the making at 6 s).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
length=${1:-1048576} how=${2:-open} openAt=${MIVARO_OPEN_AT:-6}
app=${MIVARO_BIN:-$root/build/src/mivaro}
[ -x "$app" ] || { echo "no build at $app" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 "$root/tools/measure/big-library.py" "$work/library.json" --playlists 20 --per-playlist 48 --covers 40 >/dev/null
mkdir -p "$work/data/Mivaro/Stats"
python3 - "$work/data/Mivaro/Stats" "$length" <<'PY'
import json, sys, time
folder, length = sys.argv[1], int(sys.argv[2])
now = time.time()
year = time.localtime(now).tm_year
# "d" counts from 2001.
start = now - 978307200
title = "x" * length
with open(f"{folder}/{year}.jsonl", "w") as out:
    for i in range(12):
        station = i % 5
        out.write(json.dumps({"s": f"{0xB000000000000000 + station:016X}", "n": f"Station {station + 1} FM",
                              "t": title if i < 2 else f"Song {i}", "a": "Ann",
                              "d": start - 3600 * (i + 1), "l": 200 + 10 * (5 - station)}) + "\n")
PY

if [ "$how" = navigate ]; then first=general settle=14; else first=stats settle=0; fi
cat > "$work/run.sh" <<INNER
mkdir -p "$work/config" && printf 'XDG_MUSIC_DIR="%s"\n' "$work/config/Music" > "$work/config/user-dirs.dirs"  # a music folder of its own, never the developer's
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "\$XDG_RUNTIME_DIR" && chmod 700 "\$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb QT_QUICK_BACKEND=software MIVARO_STALL_PROBE=1 MIVARO_MUSIC_LIBRARY="$work/library.json"
"$app" 2> "$work/stderr" &
app=\$!
sleep $openAt
dbus-send --session --type=signal / com.tolvanhurst.mivaro.settings string:$first || true
sleep $settle
grep -c longest "$work/stderr" > "$work/reports-before" || true
[ $settle = 0 ] || dbus-send --session --type=signal / com.tolvanhurst.mivaro.settings string:stats || true
sleep 16
kill \$app
wait \$app || true
INNER
xvfb-run -a -s "-screen 0 1440x900x24" dbus-run-session -- bash "$work/run.sh" 2>/dev/null
echo "a title of $length characters, Settings $([ "$how" = navigate ] && echo "open on General, then Stats" || echo "opened on Stats"); stall reports (every 5 s, in ms):"
# A report: "stall probe: longest L ms, running R ms of it[, …]; busiest B ms[; longest own O ms]"
# (an older build tells no own part: the whole stall stands for it).
grep 'stall probe: longest' "$work/stderr" | awk -v before="$(cat "$work/reports-before")" '
   function after(key) { return index($0, key) ? substr($0, index($0, key) + length(key)) + 0 : "" }
   { longest = after("longest "); ran = after("running "); busy = after("busiest "); own = after("longest own ")
     if (own == "") own = longest
     print "  " longest " (ran " ran "; busiest " busy "; own " own ")" }
   NR == before { print "  -- the Stats page comes --" }
   NR > before && longest > max { max = longest; maxRan = ran }
   NR > before && busy > busiest { busiest = busy }
   NR > before && own > owned { owned = own }
   END { printf "longest stall after the Stats page opens: %.1f ms (the main thread ran %.1f ms of it)\n", max, maxRan
         printf "busiest main-thread stretch after the Stats page opens: %.1f ms\n", busiest
         printf "longest own stall after the Stats page opens: %.1f ms\n", owned }'
