#!/usr/bin/env bash
# The Sound page's import and its own-sound picker: tools/measure/sound-import.sh
# Starts Mivaro for a new user (its own Xvfb and private session bus, MIVARO_DEBUG
# with MIVARO_STALL_PROBE: each stall of the main thread of 16 ms or more is traced
# as it ends), opens Settings on the Sound page, imports a 30-s WAV through the
# open panel, then picks the clunk and the own sound again, with xdotool at the
# places the page has for a new user. Prints each step's stalls of 16 ms or more
# (with how long the main thread ran in each: the rest it waited for a core or a
# late wake-up) and the decodes the trace tells ("sound: read …"). MIVARO_BIN runs
# another build; KEEP_TRACE=file keeps the run's trace there.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
app=${MIVARO_BIN:-$root/build/src/mivaro}
[ -x "$app" ] || { echo "no build at $app" >&2; exit 1; }
command -v xdotool > /dev/null || { echo "needs xdotool (scripts/install-deps.sh measure)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -n "${KEEP_TRACE:-}" ]; then trap 'cp "$work/trace" "$KEEP_TRACE"; rm -rf "$work"' EXIT; fi

python3 - "$work/thirty.wav" <<'PY'
import math, struct, sys, wave
out = wave.open(sys.argv[1], "wb")
out.setnchannels(2); out.setsampwidth(2); out.setframerate(44100)
tone = b"".join(struct.pack("<hh", v, v) for v in (int(12000 * math.sin(2 * math.pi * 440 * i / 44100)) for i in range(44100)))
out.writeframes(tone * 30)
out.close()
PY

cat > "$work/run.sh" <<INNER
set -u
mkdir -p "$work/config" && printf 'XDG_MUSIC_DIR="%s"\n' "$work/config/Music" > "$work/config/user-dirs.dirs"  # a music folder of its own, never the developer's
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "\$XDG_RUNTIME_DIR" && chmod 700 "\$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb QT_QUICK_BACKEND=software MIVARO_STALL_PROBE=1 MIVARO_DEBUG=1
"$app" > "$work/trace" 2> "$work/stderr" &
app=\$!
sleep 8
dbus-send --session --type=signal / com.tolvanhurst.mivaro.settings string:sound
window=\$(timeout 20 xdotool search --sync --name '^Mivaro Settings\$' | head -1)
sleep 3
eval "\$(xdotool getwindowgeometry --shell "\$window")"
# Places on the page, from the window's corner: the sound's picker and its menu's
# items, with the clunk's name in the picker and with the own file's.
step() { echo "== \$1 \$(wc -l < "$work/trace")" >> "$work/steps"; }
click() { xdotool mousemove \$((X + \$1)) \$((Y + \$2)) click 1; }
click 683 168; sleep 1.5
click 626 223
dialog=\$(timeout 20 xdotool search --sync --name '^Choose a short sound' | head -1)
sleep 1
xdotool windowfocus --sync "\$dialog"; xdotool type --delay 20 "$work/thirty.wav"; sleep 2
step import; xdotool key Return; sleep 5
click 695 160; sleep 1.5
step clunk; click 654 186; sleep 4
click 683 168; sleep 1.5
step own; click 635 220; sleep 4
step end
kill \$app
wait \$app || true
INNER
xvfb-run -a -s "-screen 0 1440x900x24" dbus-run-session -- bash "$work/run.sh" 2>/dev/null
echo "build: $app, load: $(cut -d' ' -f1-3 /proc/loadavg)"
# The trace's lines from each step's mark to the next one's.
awk -v trace="$work/trace" '
  { names[NR] = $2; marks[NR] = $3 }
  END {
    n = 0
    while ((getline line < trace) > 0) lines[++n] = line
    for (s = 1; s < NR; ++s) {
      worst = 0; ran = 0; count = 0; printf "%s:\n", names[s]
      for (i = marks[s] + 1; i <= marks[s + 1]; ++i) {
        if (lines[i] ~ /sound: /) { sub(/^\[[^]]*\] /, "", lines[i]); print "  " lines[i] }
        if (match(lines[i], /stall: [0-9.]+ ms, running [0-9.]+/)) {
          split(substr(lines[i], RSTART, RLENGTH), f, " "); ++count
          if (f[2] + 0 > worst) worst = f[2] + 0
          if (f[5] + 0 > ran) ran = f[5] + 0
        }
      }
      printf "  stalls of 16 ms or more: %d, longest %.1f ms, the main thread ran at most %.1f ms in one\n", count, worst, ran
    }
  }' "$work/steps"
