#!/usr/bin/env bash
# Starts Mivaro as a new user under Xvfb, opens the settings window with the
# "settings" control signal and saves it: tools/screenshots/settings.sh [out-dir]
#   <page>-light.png, <page>-dark.png   every page, opened by the signal with its name
#                                       (Dials with three dials, the current one named longer
#                                       than its row; Themes by day only)
#   look-night-light.png, -dark.png     Themes with the night switch turned on
#   stations-playlists-, -albums-, -search-<mode>.png  Stations scrolled to the add
#                                       list: playlists, albums with their covers, "night"
#   tooltip-<mode>.png                  a day's tooltip on Sleep & Alarm (cropped around it)
#   about-<mode>.png                    the About box, from the main menu
#   search-light.png                    the query "fade" typed into the search field
#   jump-light.png                      Return on the query "feedback": General, its card lit
#   then, as a user with a year of listening, the alarm on at 7:30, a sound of their
#   own, three corner widgets and a sleep timer started by mivaroctl:
#   sleep-timer-<mode>.png, sound-own-<mode>.png, stats-year-<mode>.png,
#   fullScreen-widgets-<mode>.png, and recap-export.png (the recap as saved, light run)
#   then, as a user with Mivaro in the taskbar and the switch sound at 0:
#   general-taskbar-<mode>.png (the tray switch enabled, no tray running), sound-muted-<mode>.png
#   (the muted speaker, the play key disabled) and no-results-<mode>.png (400 letters
#   typed into the search: "No Results" on two lines, the query cut in its middle),
#   look-glass-<mode>.png (Themes with Glass on, scrolled to the Glass mode picker)
# MIVARO_SCREEN: the screen's size (default 1440x900; 1024x600 for a small one).
# MIVARO_BUILD_DIR: the build to run (default build/). Needs a build, xvfb,
# xdotool and ImageMagick's import (apt-get).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${MIVARO_BUILD_DIR:-$root/build}")
out=$(realpath -m "${1:-$root/build/screenshots/settings}")
for program in "$build/src/mivaro" "$build/src/mivaroctl" xdotool import; do
  command -v "$program" > /dev/null || { echo "settings.sh: $program is missing" >&2; exit 1; }
done
mkdir -p "$out"
screen=${MIVARO_SCREEN:-1440x900}
pages="general stations dials stats sleep sound keyboard shortcuts look menuBar fullScreen"
# The start of a session in $world: Mivaro running, send (a page) and shot (a file name).
session() {
  cat <<INNER
set -euo pipefail
mkdir -p "$world/config" && printf 'XDG_MUSIC_DIR="%s"\n' "$world/config/Music" > "$world/config/user-dirs.dirs"  # a music folder of its own, never the developer's
export XDG_CONFIG_HOME="$world/config" XDG_DATA_HOME="$world/data" XDG_RUNTIME_DIR="$world/runtime"
mkdir -p "\$XDG_RUNTIME_DIR" && chmod 700 "\$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb
"$build/src/mivaro" &
app=\$!
trap 'kill \$app 2> /dev/null || true; wait \$app 2> /dev/null || true' EXIT
sleep 4
send() { dbus-send --session --type=signal / "com.tolvanhurst.mivaro.settings" "string:\$1"; sleep 1.5; }
shot() { import -window "\$(xdotool search --sync --name '^Mivaro Settings\$' | head -1)" "$out/\$1"; }
INNER
}
for mode in light dark; do
  world=$(mktemp -d)
  mkdir -p "$world/config/Mivaro"
  # The desktop's appearance as Mivaro reads it.
  if [ "$mode" = dark ]; then style=Dark; else style=Light; fi
  printf '{"AppleInterfaceStyle": "%s"}\n' "$style" > "$world/config/Mivaro/NSGlobalDomain.json"
  # Three dials, the first current with a name longer than its row, and the night switch off.
  dials='[{"id":"D1","name":"Morning Coffee, Slow Jazz and the Quiet Hour Before Everyone Else Wakes Up","stations":[]},{"id":"D2","name":"Work","stations":[]},{"id":"D3","name":"Late Night","stations":[]}]'
  printf '{"dials": {"data": "%s"}, "dial": "D1", "nightSwitch": false}\n' "$(printf '%s' "$dials" | base64 -w0)" \
    > "$world/config/Mivaro/com.tolvanhurst.mivaro.json"
  session > "$world/session.sh"
  cat >> "$world/session.sh" <<INNER
for page in $pages; do
  send \$page
  shot \$page-$mode.png
done
# The night switch turned on as a user does: a click on it, top right of the Themes page.
send look
xdotool mousemove --window "\$(xdotool search --sync --name '^Mivaro Settings\$' | head -1)" 705 127 click 1
sleep 1
shot look-night-$mode.png
# Stations: the page scrolled to its add list, playlists then albums with their
# covers, then a search over both.
window=\$(xdotool search --sync --name '^Mivaro Settings\$' | head -1)
send stations
xdotool windowmove \$window 40 0; xdotool windowsize \$window 780 860; sleep 0.5
eval "\$(xdotool getwindowgeometry --shell \$window)"
xdotool mousemove \$((X + 500)) \$((Y + 300)); xdotool click --repeat 60 --delay 40 5; sleep 1
shot stations-playlists-$mode.png
xdotool mousemove \$((X + 383)) \$((Y + 711)) click 1; sleep 2
shot stations-albums-$mode.png
xdotool mousemove \$((X + 500)) \$((Y + 744)) click 1; sleep 0.3
xdotool type --delay 80 night; sleep 2
shot stations-search-$mode.png
xdotool key ctrl+a BackSpace; sleep 0.3
xdotool windowsize \$window 780 540; sleep 0.5
if [ "$mode" = light ]; then
  window=\$(xdotool search --sync --name '^Mivaro Settings\$' | head -1)
  eval "\$(xdotool getwindowgeometry --shell \$window)"
  # The search field at the sidebar's top, below the menu bar.
  xdotool windowfocus --sync \$window; xdotool mousemove \$((X + 100)) \$((Y + 42)) click 1; sleep 0.5
  xdotool type --delay 80 fade; sleep 1
  shot search-light.png
  xdotool key ctrl+a; xdotool type --delay 80 feedback; sleep 0.5
  xdotool key Return; sleep 0.8
  shot jump-light.png
fi
# A day's tooltip on Sleep & Alarm, and the About box from the main menu.
send sleep
window=\$(xdotool search --sync --name '^Mivaro Settings\$' | head -1)
eval "\$(xdotool getwindowgeometry --shell \$window)"
xdotool mousemove \$((X + 555)) \$((Y + 417)); sleep 0.3; xdotool mousemove \$((X + 556)) \$((Y + 418)); sleep 2
import -window root -crop 400x160+\$((X + 380))+\$((Y + 340)) "$out/tooltip-$mode.png"
xdotool mousemove \$((X + 30)) \$((Y + 9)) click 1; sleep 1
xdotool mousemove \$((X + 73)) \$((Y + 31)) click 1
about=\$(timeout 10 xdotool search --sync --name '^About Mivaro\$' | head -1 || true)
if [ -n "\$about" ]; then
  sleep 1; import -window "\$about" "$out/about-$mode.png"; xdotool key Escape
else
  echo "settings.sh: no About box" >&2
fi
INNER
  xvfb-run -a -s "-screen 0 ${screen}x24" dbus-run-session -- bash "$world/session.sh"
  rm -rf "$world"

  # A user with a year of listening, the alarm set, an own sound and widgets.
  world=$(mktemp -d)
  mkdir -p "$world/config/Mivaro" "$world/data/Mivaro/Stats"
  printf '{"AppleInterfaceStyle": "%s"}\n' "$style" > "$world/config/Mivaro/NSGlobalDomain.json"
  cat > "$world/config/Mivaro/com.tolvanhurst.mivaro.json" <<JSON
{"alarmOn": true, "alarmHour": 7, "alarmMinute": 30, "alarmDays": [2, 3, 4, 5, 6],
 "switchSoundCustom": true, "switchSoundName": "Door Chime at Dusk, Recorded Outside.aiff", "switchVolume": 0.6,
 "fsAutoStart": true, "fsIdleMinutes": 10,
 "fsWidgets": {"dictionary": {"topLeading": "clock", "topTrailing": "alarm", "bottomTrailing": "stats"}}}
JSON
  cp "$root/tests/data/sound/tone.aiff" "$world/data/Mivaro/switch.aiff"
  # About 2,000 listens from the first of January until yesterday ("d" counts from 2001).
  year=$(date -u +%Y)
  awk -v first="$(date -u -d "$year-01-01" +%s)" -v last="$(date -u -d yesterday +%s)" 'BEGIN {
    split("Morning Jazz|Indie Mix|Night Drive|Classics|Soul Kitchen|Coffee House", stations, "|")
    srand(2026); n = 2000; step = (last - first) / n
    for (i = 0; i < n; i++) {
      s = int(rand() * rand() * 6) + 1; song = int(rand() * rand() * 40)
      printf "{\"s\":\"%X\",\"n\":\"%s\",\"t\":\"Song %d\",\"a\":\"Artist %d\",\"d\":%.0f,\"l\":%d}\n",
        4096 + s, stations[s], song, song % 9, first + i * step - 978307200, 60 + int(rand() * 180)
    }
  }' > "$world/data/Mivaro/Stats/$year.jsonl"
  session > "$world/session.sh"
  cat >> "$world/session.sh" <<INNER
"$build/src/mivaroctl" sleep 45 || true
send sleep; shot sleep-timer-$mode.png
send sound; shot sound-own-$mode.png
send stats; shot stats-year-$mode.png
# The page scrolled to its end by the wheel.
toEnd() {
  window=\$(xdotool search --sync --name '^Mivaro Settings\$' | head -1)
  eval "\$(xdotool getwindowgeometry --shell \$window)"
  xdotool mousemove \$((X + WIDTH - 200)) \$((Y + HEIGHT / 2)); for i in \$(seq 30); do xdotool click 5; done; sleep 1
}
send fullScreen; toEnd; shot fullScreen-widgets-$mode.png
if [ "$mode" = light ]; then
  # Save Image… on the recap card, found by its place at the page's end; a file
  # left from a run before would ask to be replaced.
  rm -f "$out/recap-export.png"
  send stats; toEnd
  shot stats-recap-light.png
  xdotool mousemove \$((X + \${MIVARO_RECAP_SAVE_X:-558})) \$((Y + \${MIVARO_RECAP_SAVE_Y:-190})) click 1; sleep 1.5
  dialog=\$(timeout 10 xdotool search --sync --name '^Save the Recap\$' | head -1 || true)
  if [ -n "\$dialog" ]; then
    xdotool windowfocus --sync \$dialog; xdotool key ctrl+a; xdotool type --delay 40 "$out/recap-export.png"
    xdotool key Return; sleep 2
  else
    echo "settings.sh: Save Image… not found; set MIVARO_RECAP_SAVE_X and _Y to its place" >&2
  fi
fi
INNER
  xvfb-run -a -s "-screen 0 ${screen}x24" dbus-run-session -- bash "$world/session.sh"
  rm -rf "$world"

  # In the taskbar, the switch sound at 0.
  world=$(mktemp -d)
  mkdir -p "$world/config/Mivaro"
  printf '{"AppleInterfaceStyle": "%s"}\n' "$style" > "$world/config/Mivaro/NSGlobalDomain.json"
  printf '{"showInDock": true, "switchVolume": 0, "theme": "glass", "nightSwitch": false}\n' \
    > "$world/config/Mivaro/com.tolvanhurst.mivaro.json"
  session > "$world/session.sh"
  cat >> "$world/session.sh" <<INNER
send general; shot general-taskbar-$mode.png
send sound; shot sound-muted-$mode.png
window=\$(xdotool search --sync --name '^Mivaro Settings\$' | head -1)
eval "\$(xdotool getwindowgeometry --shell \$window)"
xdotool windowfocus --sync \$window; xdotool mousemove \$((X + 100)) \$((Y + 42)) click 1; sleep 0.5
xdotool type --delay 1 "\$(head -c 400 /dev/zero | tr '\\0' a)"; sleep 1.5
shot no-results-$mode.png
xdotool key ctrl+a BackSpace; sleep 0.5
send look
xdotool mousemove \$((X + 500)) \$((Y + 300)); for i in \$(seq 8); do xdotool click 5; done; sleep 1
shot look-glass-$mode.png
INNER
  xvfb-run -a -s "-screen 0 ${screen}x24" dbus-run-session -- bash "$world/session.sh"
  rm -rf "$world"
done
ls "$out"/*.png
