#!/usr/bin/env bash
# Counts the instructions of full screen's opening, which load does not change as it
# does stalls: tools/measure/opening-instructions.sh
# Under callgrind (valgrind), as a new user under its own Xvfb and private session bus:
# the radio is switched on and full screen is made ahead, then counting starts, full
# screen is opened by its control signal, and the count is dumped when its "full
# screen: first frame" trace line (MIVARO_DEBUG) appears. Prints the main thread's
# count from the signal to that frame, the part of it that drew the frame, the other
# threads' count (Qt's painting threads among them: the painter splits large fills and
# smooth scales over them while the main thread waits). MIVARO_BIN counts another build.
# Needs a build, xvfb and valgrind.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
app=$(realpath -m "${MIVARO_BIN:-$root/build/src/mivaro}")
[ -x "$app" ] || { echo "no build at $app" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "opening-instructions.sh needs valgrind" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/run.sh" <<INNER
mkdir -p "$work/config" && printf 'XDG_MUSIC_DIR="%s"\n' "$work/config/Music" > "$work/config/user-dirs.dirs"  # a music folder of its own, never the developer's
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "\$XDG_RUNTIME_DIR" && chmod 700 "\$XDG_RUNTIME_DIR"
export MIVARO_DEBUG=1 QT_QPA_PLATFORM=xcb
valgrind --tool=callgrind --separate-threads=yes --instr-atstart=no --callgrind-out-file="$work/out.%p" \
  "$app" > "$work/trace" 2> "$work/valgrind" &
app=\$!
wait_for() { for _ in \$(seq 2400); do grep -q "\$1" "$work/trace" && return 0; sleep 0.25; done; return 1; }
wait_for "panel: first frame"
dbus-send --session --type=signal / com.tolvanhurst.mivaro.play
wait_for "warm-up: fullScreen made"
sleep 5
callgrind_control -i on \$app > /dev/null
dbus-send --session --type=signal / com.tolvanhurst.mivaro.fullScreen
wait_for "full screen: first frame"
callgrind_control -d \$app > /dev/null
kill \$app
wait \$app || true
INNER
xvfb-run -a -s "-screen 0 1440x900x24" dbus-run-session -- bash "$work/run.sh" 2>/dev/null
grep -q "full screen: first frame" "$work/trace" || { echo "no full-screen frame" >&2; exit 1; }
main=$(ls "$work"/out.*.1-01 | head -1)
summary() { sed -n 's/^summary: //p' "$1"; }
echo "full screen opening, main thread to the first frame: $(summary "$main") instructions"
callgrind_annotate --inclusive=yes "$main" 2>/dev/null > "$work/annotated"
count() { grep -F "$1" "$work/annotated" | head -1 | awk '{ gsub(",", "", $1); print $1 }' || true; }
echo "  of which drawing the frame (QSGSoftwareRenderer::render): $(count 'QSGSoftwareRenderer::render(') instructions"
echo "  of which painted items painting (QQuickPaintedItem::updatePaintNode): $(count 'QQuickPaintedItem::updatePaintNode') instructions"
other=0
for file in "$work"/out.*-01; do
  [ "$file" = "$main" ] && continue
  other=$((other + $(summary "$file")))
done
echo "full screen opening, other threads to the first frame: $other instructions"
