#!/usr/bin/env bash
# Starts Mivaro as a new user under Xvfb with "fsWidgets" seeded, a session bus per
# run, opens the widget editor by its control signal (or full screen for the
# widgets outside it), clicks where a user would and saves the screen:
# tools/screenshots/fullscreen-widgets.sh [out-dir]
#   editor-empty-SIZE.png            nothing placed
#   editor-corner-selected-SIZE.png  the empty bottom right corner picked: PICK A WIDGET
#   editor-move-pending-SIZE.png     the clock top left picked: MOVE HERE everywhere free
#   editor-full-SIZE.png             four widgets placed: 4 of 4
#   editor-placeholders-N-SIZE.png   N = 1 to 4: no timer and the alarm off, so Sleep
#                                    Timer and Next Alarm show their placeholders; over
#                                    the four runs each stands in each corner
#   widgets-A-up-SIZE.png, widgets-A-hidden-SIZE.png, and B, C: the six widgets, each
#                                    in a leading and a trailing corner, with the
#                                    controls up and once they hid; a sleep timer
#                                    running, the alarm on, a year of listens seeded
#   quiet-up-SIZE.png                no timer and the alarm off: the idle pills
#   alarm-menu-SIZE.png              the "Alarm off" pill clicked: its menu open
#   alarm-menu-on-SIZE.png           the alarm set and its card clicked: its menu open
#                                    under "Rings tomorrow at …" (or today)
#   *-SIZE.txt                       beside each: the rectangle of every named item on
#                                    show, read from the item tree, against the design
#                                    numbers × k ("!!" over 2 px; fullscreen_rects.py)
# at 1440x900, 1920x1080 and 1024x600 (MIVARO_SCREENS: the sizes, as "1440x900 1024x600"),
# with the desktop light (MIVARO_APPEARANCE=Dark: dark, for the menus). MIVARO_BUILD_DIR:
# the build to run (default build/). Needs a build, xvfb, xdotool and python3.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${MIVARO_BUILD_DIR:-$root/build}")
out=$(realpath -m "${1:-$root/build/screenshots/fullscreen-widgets}")
for program in "$build/src/mivaro" "$build/src/mivaroctl" "$build/tools/grab_screen" dbus-send xdotool python3; do
  command -v "$program" > /dev/null || { echo "fullscreen-widgets.sh: $program is missing" >&2; exit 1; }
done
mkdir -p "$out"
appearance=${MIVARO_APPEARANCE:-Light}
world=$(mktemp -d)
trap 'rm -rf "$world"' EXIT

# One run: name, size, the stored corner map, the signal, then the steps: "click
# CORNER" clicks a corner's cell, "press ITEM" the named item of the item tree, "wait
# S" waits, "move" moves the pointer, "sleep M" starts a sleep timer of M minutes,
# "shot NAME" saves the screen and its rectangles as NAME-SIZE.
cat > "$world/shot.sh" <<INNER
set -euo pipefail
name=\$1 size=\$2 widgets=\$3 signal=\$4
shift 4
home="$world/\$name-\$size"
mkdir -p "\$home/config" && printf 'XDG_MUSIC_DIR="%s"\n' "\$home/config/Music" > "\$home/config/user-dirs.dirs"  # a music folder of its own, never the developer's
export XDG_CONFIG_HOME="\$home/config" XDG_DATA_HOME="\$home/data" XDG_RUNTIME_DIR="\$home/runtime"
mkdir -p "\$XDG_RUNTIME_DIR" "\$XDG_CONFIG_HOME/Mivaro" && chmod 700 "\$XDG_RUNTIME_DIR"
# The settings file's format: src/platform/files/Defaults.cpp (a dictionary is {"dictionary": {...}}).
printf '{ %s"fsWidgets": {"dictionary": {%s}} }\n' "\${SEED:+\$SEED, }" "\$widgets" > "\$XDG_CONFIG_HOME/Mivaro/com.tolvanhurst.mivaro.json"
# The desktop's appearance as Mivaro reads it: the menus' light or dark.
printf '{"AppleInterfaceStyle": "%s"}\n' "$appearance" > "\$XDG_CONFIG_HOME/Mivaro/NSGlobalDomain.json"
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
export QT_QPA_PLATFORM=xcb MIVARO_ITEM_TREE="\$home/items.txt"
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
# Until the view is at rest: the item tree written (10 s at most), then unwritten
# for 0.3 s (3 s at most).
atRest() {
  for _ in \$(seq 100); do [ -s "\$MIVARO_ITEM_TREE" ] && break; sleep 0.1; done
  [ -s "\$MIVARO_ITEM_TREE" ] || { echo "\$name \$size: no item tree after 10 s" >&2; exit 1; }
  for _ in \$(seq 30); do
    awk -v m="\$(stat -c %.3Y "\$MIVARO_ITEM_TREE")" -v n="\$(date +%s.%N)" 'BEGIN { exit !(n - m >= 0.3) }' && break
    sleep 0.1
  done
}
# Where the named item's centre stands now, from the item tree: "x y". The tree may
# be caught while it is written again: read until the item is in it, 3 s at most.
item() {
  for _ in \$(seq 30); do
    at=\$(awk -v n="\$1" '\$1 ~ "(^|/)" n "\$" { printf "%d %d", \$2 + \$4 / 2, \$3 + \$5 / 2; exit }' "\$MIVARO_ITEM_TREE")
    [ -n "\$at" ] && { echo "\$at"; return; }
    sleep 0.1
  done
  echo "\$name \$size: no \$1 on show" >&2
  exit 1
}
for step in "\$@"; do
  case "\$step" in
    click\ *) xdotool mousemove \$(centre "\${step#click }") click 1; sleep 0.6 ;;
    # Pressed where the item stands once it holds still, the controls up (they hide,
    # and the pills with them, a few seconds after the pointer's last move): they
    # lift the cards above them.
    press\ *)
      for _ in \$(seq 20); do
        xdotool mousemove 300 300 mousemove 320 310; sleep 0.3
        grep -q "\${step#press }" "\$MIVARO_ITEM_TREE" && break
      done
      atRest
      at=\$(item "\${step#press }"); xdotool mousemove \$at; sleep 0.3; xdotool click 1; sleep 0.8 ;;
    move) xdotool mousemove 300 300 mousemove 320 310; sleep 0.6 ;;
    wait\ *) sleep "\${step#wait }" ;;
    sleep\ *) "$build/src/mivaroctl" sleep "\${step#sleep }"; sleep 0.5 ;;
    shot\ *)
      # At rest, the shot and the tree as it stood then: a later one may show the
      # next motion.
      atRest
      cp "\$MIVARO_ITEM_TREE" "\$MIVARO_ITEM_TREE.shot"
      "$build/tools/grab_screen" "$out/\${step#shot }-\$size.png"
      python3 "$root/tools/screenshots/fullscreen_rects.py" "\$MIVARO_ITEM_TREE.shot" "$out/\${step#shot }-\$size.txt" ;;
  esac
done
INNER

full='"topLeading": "clock", "topTrailing": "stats", "bottomLeading": "upNext", "bottomTrailing": "alarm"'
# Each widget in a leading and a trailing corner over three runs.
A='"topLeading": "upNext", "topTrailing": "clock", "bottomLeading": "sleepTimer", "bottomTrailing": "alarm"'
B='"topLeading": "stats", "topTrailing": "playingOn", "bottomLeading": "clock", "bottomTrailing": "upNext"'
C='"topLeading": "alarm", "topTrailing": "sleepTimer", "bottomLeading": "playingOn", "bottomTrailing": "stats"'
quiet='"topLeading": "sleepTimer", "bottomTrailing": "alarm"'
# The two placeholders, each in every corner over four runs.
P1='"topLeading": "sleepTimer", "topTrailing": "alarm", "bottomLeading": "clock", "bottomTrailing": "stats"'
P2='"topLeading": "clock", "topTrailing": "sleepTimer", "bottomLeading": "alarm", "bottomTrailing": "upNext"'
P3='"topLeading": "playingOn", "topTrailing": "upNext", "bottomLeading": "sleepTimer", "bottomTrailing": "alarm"'
P4='"topLeading": "alarm", "topTrailing": "stats", "bottomLeading": "upNext", "bottomTrailing": "sleepTimer"'
cat > "$world/all.sh" <<INNER
set -euo pipefail
size=\$1
run() { dbus-run-session -- bash "$world/shot.sh" "\$@"; }
run editor-empty \$size '' fullScreenWidgets "shot editor-empty"
run editor-corner-selected \$size '' fullScreenWidgets "click bottomTrailing" "shot editor-corner-selected"
run editor-move-pending \$size '"topLeading": "clock"' fullScreenWidgets "click topLeading" "shot editor-move-pending"
run editor-full \$size '$full' fullScreenWidgets "shot editor-full"
for n in 1 2 3 4; do
  case \$n in 1) map='$P1' ;; 2) map='$P2' ;; 3) map='$P3' ;; 4) map='$P4' ;; esac
  run editor-placeholders-\$n \$size "\$map" fullScreenWidgets "shot editor-placeholders-\$n"
done
run quiet \$size '$quiet' fullScreen move "shot quiet-up" "press alarmPill" "shot alarm-menu"
# An alarm and a year of listens seeded, a sleep timer started.
export SEED='"alarmOn": true, "alarmHour": 7, "alarmMinute": 30, "alarmDays": [1, 2, 3, 4, 5, 6, 7]' LISTENS=1
run alarm-menu-on \$size '"bottomTrailing": "alarm"' fullScreen move "press alarmCard" "shot alarm-menu-on"
for set in A B C; do
  case \$set in A) map='$A' ;; B) map='$B' ;; C) map='$C' ;; esac
  run widgets-\$set \$size "\$map" fullScreen "sleep 45" move "shot widgets-\$set-up" "wait 4.5" "shot widgets-\$set-hidden"
done
INNER
for size in ${MIVARO_SCREENS:-1440x900 1920x1080 1024x600}; do
  xvfb-run -a -s "-screen 0 ${size}x24" bash "$world/all.sh" "$size"
done
ls "$out"/*.png
