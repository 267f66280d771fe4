#!/usr/bin/env bash
# The instructions one frame of the first-run swipe tip costs, which load does not
# change as it does CPU times: tools/measure/tip-instructions.sh [seconds] (default 20)
# Runs Mivaro as a new user ("swipeLearned" false) under callgrind (valgrind), its own
# Xvfb and private session bus, QT_QUICK_BACKEND=software; instruments nothing until the
# windows made ahead are made ("warm-up: settings made" under MIVARO_DEBUG) and two
# loops of the tip have played, then counts every thread's instructions for the
# window (wall time: the program runs far slower under callgrind, so fewer frames
# fall in it) and the frames the scene graph drew in it (calls of
# QSGSoftwareRenderer::render). Prints both and the instructions per frame; times the
# frames per second tools/measure/tip.sh counts, that is the tip's instructions per
# second. MIVARO_BIN counts another build (default build/src/mivaro). Needs valgrind.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-20}
app=$(realpath -m "${MIVARO_BIN:-$root/build/src/mivaro}")
[ -x "$app" ] || { echo "no build at $app" >&2; exit 1; }
command -v valgrind > /dev/null || { echo "tip-instructions.sh needs valgrind" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/run.sh" <<INNER
mkdir -p "$work/config" && printf 'XDG_MUSIC_DIR="%s"\n' "$work/config/Music" > "$work/config/user-dirs.dirs"  # a music folder of its own, never the developer's
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "\$XDG_CONFIG_HOME/Mivaro" "\$XDG_RUNTIME_DIR" && chmod 700 "\$XDG_RUNTIME_DIR"
# The settings file's format: src/platform/files/Defaults.cpp.
printf '{ "swipeLearned": false }\n' > "\$XDG_CONFIG_HOME/Mivaro/com.tolvanhurst.mivaro.json"
export MIVARO_DEBUG=1 QT_QPA_PLATFORM=xcb QT_QUICK_BACKEND=software
valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$work/out.%p" "$app" > "$work/trace" 2> "$work/valgrind" &
app=\$!
for _ in \$(seq 1200); do grep -q "warm-up: settings made" "$work/trace" && break; sleep 0.5; done
sleep 8  # two loops of the tip
callgrind_control -i on \$app > /dev/null
sleep $seconds
callgrind_control -d \$app > /dev/null
kill \$app
wait \$app || true
INNER
xvfb-run -a -s "-screen 0 1440x900x24" dbus-run-session -- bash "$work/run.sh" 2> /dev/null
grep -q "warm-up: settings made" "$work/trace" || { echo "the windows made ahead never were" >&2; exit 1; }
# The dump callgrind_control asked for (out.<pid>.1), not the one the program's end
# writes.
python3 - "$work"/out.*.1 <<'PY'
import re, sys
# Function names are compressed: "(id) name" the first time an id is named, after
# that "(id)" alone, in fn= and cfn= lines alike.
total, frames = 0, 0
for path in sys.argv[1:]:
    names, target = {}, False
    for line in open(path, errors="replace"):
        if line.startswith("summary:"):
            total += int(line.split()[1])
            continue
        named = re.match(r"c?fn=\((\d+)\)(?: (.*))?", line)
        if named:
            if named.group(2):
                names[named.group(1)] = named.group(2).strip()
            target = line.startswith("cfn=") and names.get(named.group(1)) == "QSGSoftwareRenderer::render()"
        elif line.startswith("calls=") and target:
            frames += int(line.split("=")[1].split()[0])
            target = False
print(f"swipe tip under callgrind: {total} instructions, {frames} frames drawn")
if frames:
    print(f"swipe tip: {total / frames:.0f} instructions per frame drawn")
PY
