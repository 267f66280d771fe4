#!/usr/bin/env bash
# The Stats page opened over a record with a long title: tools/measure/stats-page.sh
# [title characters] (default 1048576). Starts Mivaro for a new user (its own Xvfb
# and private session bus, MIVARO_STALL_PROBE: the longest stall of the main thread
# every 5 s), its record this year holding that title twice, one station of a few
# letters besides; opens Settings on the Stats page 6 s after the start, and prints
# the stall reports before and after it opened, then the longest after it. MIVARO_BIN runs another build.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
length=${1:-1048576}
app=${MIVARO_BIN:-$root/build/src/mivaro}
[ -x "$app" ] || { echo "no build at $app" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/data/Mivaro/Stats"
python3 - "$work/data/Mivaro/Stats" "$length" <<'PY'
import json, sys, time
folder, length = sys.argv[1], int(sys.argv[2])
now = time.time()
year = time.localtime(now).tm_year
title = "x" * length
with open(f"{folder}/{year}.jsonl", "w") as out:
    for i in range(2):
        out.write(json.dumps({"s": "A1B2C3D4E5F60718", "n": "Jazz FM", "t": title, "a": "Ann",
                              "d": now - 3600 * (i + 1), "l": 200}) + "\n")
PY

cat > "$work/run.sh" <<INNER
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "\$XDG_RUNTIME_DIR" && chmod 700 "\$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb QT_QUICK_BACKEND=software MIVARO_STALL_PROBE=1
"$app" 2> "$work/stderr" &
app=\$!
sleep 6
grep -c longest "$work/stderr" > "$work/reports-before" || true
dbus-send --session --type=signal / com.tolvanhurst.mivaro.settings string:stats || true
sleep 16
kill \$app
wait \$app || true
INNER
xvfb-run -a -s "-screen 0 1440x900x24" dbus-run-session -- bash "$work/run.sh" 2>/dev/null
echo "a title of $length characters; stall reports (every 5 s, in ms):"
grep -o 'longest [0-9.]*' "$work/stderr" | awk -v before="$(cat "$work/reports-before")" \
  '{ print "  " $2 } NR == before { print "  -- the Stats page opens --" }
   NR > before && $2 > max { max = $2 }
   END { printf "longest stall after the Stats page opens: %.1f ms\n", max }'
