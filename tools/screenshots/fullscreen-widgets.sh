#!/usr/bin/env bash
# Starts Mivaro as a new user under Xvfb with "fsWidgets" seeded, a session bus per
# shot, opens the widget editor by its control signal (or full screen for the
# widgets outside it), clicks where a user would and saves the screen:
# tools/screenshots/fullscreen-widgets.sh [out-dir]
#   editor-empty-SIZE.png            nothing placed
#   editor-corner-selected-SIZE.png  the empty bottom right corner picked: PICK A WIDGET
#   editor-widget-selected-SIZE.png  the clock top left picked: MOVE HERE everywhere free
#   editor-full-SIZE.png             four widgets placed
#   widgets-controls-up-SIZE.png     outside the editor, widgets in both bottom corners
#   widgets-controls-hidden-SIZE.png the same once the controls hide
#   six-widgets-controls-up-SIZE.png, six-widgets-controls-hidden-SIZE.png
#                                    the six widgets over two shots, with an alarm
#                                    and a year of listens seeded
# at 1440x900 and 1920x1080. MIVARO_BUILD_DIR: the build to run (default build/).
# Needs a build, xvfb and xdotool.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${MIVARO_BUILD_DIR:-$root/build}")
out=$(realpath -m "${1:-$root/build/screenshots/fullscreen-widgets}")
for program in "$build/src/mivaro" "$build/tools/grab_screen" dbus-send xdotool; do
  command -v "$program" > /dev/null || { echo "fullscreen-widgets.sh: $program is missing" >&2; exit 1; }
done
mkdir -p "$out"
world=$(mktemp -d)
trap 'rm -rf "$world"' EXIT

# One shot: name, size, the stored corner map, the signal, then the clicks:
# "click CORNER" clicks a corner's cell, "wait S" waits, "move" moves the pointer.
cat > "$world/shot.sh" <<INNER
set -euo pipefail
name=\$1 size=\$2 widgets=\$3 signal=\$4
shift 4
home="$world/\$name-\$size"
export XDG_CONFIG_HOME="\$home/config" XDG_DATA_HOME="\$home/data" XDG_RUNTIME_DIR="\$home/runtime"
mkdir -p "\$XDG_RUNTIME_DIR" "\$XDG_CONFIG_HOME/Mivaro" && chmod 700 "\$XDG_RUNTIME_DIR"
# The settings file's format: src/platform/Defaults.cpp (a dictionary is {"dictionary": {...}}).
printf '{ %s"fsWidgets": {"dictionary": {%s}} }\n' "\${SEED:+\$SEED, }" "\$widgets" > "\$XDG_CONFIG_HOME/Mivaro/com.tolvanhurst.mivaro.json"
# With LISTENS set: about 2,000 listens from the first of January until yesterday
# ("d" counts from 2001), for the stats widget.
if [ -n "\${LISTENS:-}" ]; then
  mkdir -p "\$XDG_DATA_HOME/Mivaro/Stats"
  year=\$(date -u +%Y)
  awk -v first="\$(date -u -d "\$year-01-01" +%s)" -v last="\$(date -u -d yesterday +%s)" 'BEGIN {
    split("Jazz FM|Rock FM|Night Drive|Classics", stations, "|")
    srand(2026); n = 2000; step = (last - first) / n
    for (i = 0; i < n; i++) {
      s = int(rand() * 4) + 1; song = int(rand() * rand() * 40)
      printf "{\"s\":\"%X\",\"n\":\"%s\",\"t\":\"Song %d\",\"a\":\"Artist %d\",\"d\":%.0f,\"l\":%d}\n",
        4096 + s, stations[s], song, song % 9, first + i * step - 978307200, 60 + int(rand() * 180)
    }
  }' > "\$XDG_DATA_HOME/Mivaro/Stats/\$year.jsonl"
fi
export QT_QPA_PLATFORM=xcb
"$build/src/mivaro" &
app=\$!
cleanup() { kill \$app 2> /dev/null || true; wait \$app 2> /dev/null || true; }
trap cleanup EXIT
width=\${size%x*} height=\${size#*x}
# k: full screen's one scale from its 1440 × 900 canvas; a cell's centre in pixels.
centre() {
  awk -v w=\$width -v h=\$height -v c=\$1 'BEGIN {
    k = (h / 900 < w / 1440) ? h / 900 : w / 1440
    x = (c ~ /Trailing/) ? w - 72 * k - 200 * k : 72 * k + 200 * k
    y = (c ~ /^top/) ? 44 * k + 82 * k : h - 44 * k - 68 * k
    printf "%d %d", x, y }'
}
# The player first: then the program listens.
"$build/tools/grab_screen" --wait 60 "\$home/launched.png"
dbus-send --session --type=signal / "com.tolvanhurst.mivaro.\$signal"
sleep 1.5
for step in "\$@"; do
  case "\$step" in
    click\ *) xdotool mousemove \$(centre "\${step#click }") click 1; sleep 0.6 ;;
    move) xdotool mousemove 300 300 mousemove 320 310; sleep 0.6 ;;
    wait\ *) sleep "\${step#wait }" ;;
  esac
done
"$build/tools/grab_screen" "$out/\$name-\$size.png"
INNER

full='"topLeading": "clock", "topTrailing": "stats", "bottomLeading": "upNext", "bottomTrailing": "alarm"'
bottom='"bottomLeading": "clock", "bottomTrailing": "stats"'
sixA='"topLeading": "clock", "topTrailing": "alarm", "bottomLeading": "upNext", "bottomTrailing": "stats"'
sixB='"topLeading": "sleepTimer", "topTrailing": "playingOn"'
cat > "$world/all.sh" <<INNER
set -euo pipefail
size=\$1
run() { dbus-run-session -- bash "$world/shot.sh" "\$@"; }
run editor-empty \$size '' fullScreenWidgets
run editor-corner-selected \$size '' fullScreenWidgets "click bottomTrailing"
run editor-widget-selected \$size '"topLeading": "clock"' fullScreenWidgets "click topLeading"
run editor-full \$size '$full' fullScreenWidgets
run widgets-controls-up \$size '$bottom' fullScreen move
run widgets-controls-hidden \$size '$bottom' fullScreen move "wait 4.5"
# The six widgets over two shots, an alarm and a year of listens seeded.
export SEED='"alarmOn": true, "alarmHour": 7, "alarmMinute": 30, "alarmDays": [2, 3, 4, 5, 6]' LISTENS=1
run six-widgets-controls-up \$size '$sixA' fullScreen move
run six-widgets-controls-hidden \$size '$sixB' fullScreen move "wait 4.5"
INNER
for size in 1440x900 1920x1080; do
  xvfb-run -a -s "-screen 0 ${size}x24" bash "$world/all.sh" "$size"
done
ls "$out"/*.png
