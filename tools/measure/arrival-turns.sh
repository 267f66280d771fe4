#!/usr/bin/env bash
# Counts the instructions of each turn of the library's arrival on the main thread,
# which load does not change as it does times: tools/measure/arrival-turns.sh
# Runs Mivaro as a new user under callgrind (valgrind), its own Xvfb and private
# session bus, with a large library (tools/measure/big-library.py, 1,000 stations;
# MIVARO_MUSIC_LIBRARY takes another), dumps the counts a while after the trace
# (MIVARO_DEBUG) tells the dial shown, and prints, for each function that makes a
# turn of the arrival or a large part of one, its instructions per call with
# everything it calls (the views that follow included). Under valgrind the settings
# window may be made ahead before the library arrives; its rows then count too.
# MIVARO_BIN counts another build. Needs a build, xvfb and valgrind; takes minutes.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
app=${MIVARO_BIN:-$root/build/src/mivaro}
[ -x "$app" ] || { echo "no build at $app" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "arrival-turns.sh needs valgrind" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
library=${MIVARO_MUSIC_LIBRARY:-}
if [ -z "$library" ]; then
  library="$work/library/library.json"
  mkdir -p "$work/library"
  python3 "$root/tools/measure/big-library.py" "$library" >/dev/null
fi

cat > "$work/run.sh" <<INNER
mkdir -p "$work/config" && printf 'XDG_MUSIC_DIR="%s"\n' "$work/config/Music" > "$work/config/user-dirs.dirs"  # a music folder of its own, never the developer's
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "\$XDG_RUNTIME_DIR" && chmod 700 "\$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb MIVARO_DEBUG=1 MIVARO_MUSIC_LIBRARY="$library"
valgrind --tool=callgrind --separate-threads=yes --callgrind-out-file="$work/out" "$app" > "$work/trace" 2>/dev/null &
app=\$!
# The dial shown, then a while for the turns after it (its loads, the save).
for i in \$(seq 1 1200); do grep -q ' library: dial of' "$work/trace" && break; sleep 1; done
sleep 20
callgrind_control -d \$app >/dev/null || true
sleep 5
kill -9 \$app 2>/dev/null || true
wait \$app 2>/dev/null || true
INNER
xvfb-run -a -s "-screen 0 1440x900x24" dbus-run-session -- bash "$work/run.sh" 2>/dev/null
grep -q ' library: dial of' "$work/trace" || { echo "the library never arrived" >&2; exit 1; }
# The first dump's part of the first thread, the main one.
dump="$work/out.1-01"
[ -f "$dump" ] || { echo "no dump of the main thread" >&2; exit 1; }
callgrind_annotate --tree=caller --inclusive=yes --threshold=100 "$dump" > "$work/tree" 2>/dev/null
python3 - "$work/tree" <<'PY'
import re, sys
# In a caller tree, a function's own line ("*") follows the lines of its callers
# ("<", each with its calls as "(Nx)"): calls are their sum.
wanted = [("the library's lists", r"^StationList::libraryLoaded\(MusicResult"),
          ("a later turn of the arrival", r"_Function_handler<void \(\), StationList::libraryLoaded.*_M_invoke"),
          ("  the dial shown", r"StationList::showStations\("),
          ("  its songs asked for", r"StationList::loadStations\("),
          ("  the dial shown and its songs asked for", r"StationList::applyStations\("),
          ("  the stations saved", r"StationList::saveStations\(\)")]
calls, found = 0, {}
for line in open(sys.argv[1], errors="replace"):
    m = re.match(r"\s*([\d,]+) \([ \d.]+%\)\s+([<*>])\s+(.*)", line)
    if not m:
        calls = 0
        continue
    cost, kind, name = int(m.group(1).replace(",", "")), m.group(2), m.group(3)
    if kind == "<":
        n = re.search(r"\((\d+)x\) \[", name)
        calls += int(n.group(1)) if n else 0
    elif kind == "*":
        name = re.sub(r"^\S*?:", "", name, count=1)
        for label, pattern in wanted:
            if re.search(pattern, name):
                found.setdefault((label, name.split(" [")[0]), (cost, max(calls, 1)))
        calls = 0
# The turns themselves (the lists' and each later one), not their parts.
turns = [cost // n for (label, _), (cost, n) in found.items() if not label.startswith(" ")]
if turns:
    print(f"heaviest turn of the arrival: {max(turns)} instructions per call")
for label, pattern in wanted:
    for (l, name), (cost, n) in found.items():
        if l == label:
            lam = re.findall(r"\{lambda\(\)#\d+\}", name)
            where = name.split("(")[0] if not lam else "StationList::libraryLoaded's " + "".join(lam)
            print(f"{label}: {cost // n} instructions per call ({n} calls), {where}")
PY
