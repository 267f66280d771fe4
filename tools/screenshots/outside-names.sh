#!/usr/bin/env bash
# Names from the library that look like markup, and long ones, in the tray's menu and
# the alarm's station picker, by day and by night, on a large and a small screen:
# tools/screenshots/outside-names.sh [out-dir]
#   playing-<screen>-<mode>.png the whole screen while a song plays: the live pill out
#                               beside the tray icon (trayer at the top)
#   menu-<screen>-<mode>.png    the same with the status menu open from the icon
#   sleep-<screen>-<mode>.png   Sleep & Alarm, the alarm set to a station of 200 characters
#   picker-<screen>-<mode>.png  the same with the station picker's list open
#   main-menu-<screen>-<mode>.png  the whole screen with the settings window's Mivaro menu open
# <screen> is 1440 (1440×900) or 1024 (1024×600), <mode> light or dark (Mivaro's own
# setting). MIVARO_BUILD_DIR: the build to run (default build/). Needs a build, xvfb,
# trayer, xdotool and ImageMagick's import (apt-get).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${MIVARO_BUILD_DIR:-$root/build}")
out=$(realpath -m "${1:-$root/build/screenshots/outside-names}")
for program in "$build/src/mivaro" trayer xdotool import; do
  command -v "$program" > /dev/null || { echo "outside-names.sh: $program is missing" >&2; exit 1; }
done
mkdir -p "$out"
world=$(mktemp -d)
trap 'rm -rf "$world"' EXIT

long="Rock & Roll <b>Radio</b> $(printf 'Late Night Request Line %.0s' $(seq 8))"
long=${long:0:200}
cat > "$world/library.json" <<JSON
{"tracks": [{"id": "0A1B2C3D4E5F6071", "name": "<i>x</i> Blue in Green", "artist": "Tom &amp; Jerry",
             "album": "Kind <u>of</u>", "albumArtist": "", "compilation": false, "duration": 600,
             "enabled": true, "cloudStatus": "matched", "disc": 1, "number": 1},
            {"id": "0A1B2C3D4E5F6072", "name": "So What", "artist": "Miles", "album": "Kind",
             "albumArtist": "", "compilation": false, "duration": 600, "enabled": true,
             "cloudStatus": "matched", "disc": 1, "number": 2}],
 "playlists": [{"id": "1122334455667788", "name": "$long", "tracks": ["0A1B2C3D4E5F6071"]},
               {"id": "1122334455667799", "name": "Morning <i>Jazz</i>", "tracks": ["0A1B2C3D4E5F6072"]}],
 "airplay": [{"name": "Computer", "kind": "computer", "selected": true}], "volume": 60}
JSON

cat > "$world/session.sh" <<'INNER'
set -euo pipefail
screen=$1 mode=$2 out=$3 build=$4 world=$5
home="$world/$screen-$mode"
mkdir -p "$home/config/Mivaro"
if [ "$mode" = dark ]; then style=Dark; else style=Light; fi
printf '{"AppleInterfaceStyle": "%s"}\n' "$style" > "$home/config/Mivaro/NSGlobalDomain.json"
printf '{"nightSwitch": false, "alarmOn": true, "alarmHour": 7, "alarmMinute": 30, "alarmStation": "1122334455667788"}\n' \
  > "$home/config/Mivaro/com.tolvanhurst.mivaro.json"
mkdir -p "$home/config" && printf 'XDG_MUSIC_DIR="%s"\n' "$home/config/Music" > "$home/config/user-dirs.dirs"  # a music folder of its own, never the developer's
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb MIVARO_MUSIC_LIBRARY="$world/library.json"
trayer --edge top --align right --widthtype percent --width 30 --height 28 --iconspacing 4 --transparent false &
tray=$!
sleep 1
"$build/src/mivaro" > "$home.log" 2>&1 &
app=$!
cleanup() { kill $app $tray 2> /dev/null || true; wait 2> /dev/null || true; }
trap cleanup EXIT
send() { dbus-send --session --type=signal / "com.tolvanhurst.mivaro.$1" ${2:+"string:$2"}; }
sleep 5
icon=
for window in $(xdotool search --sync --onlyvisible --class '^mivaro$'); do
  eval "$(xdotool getwindowgeometry --shell "$window")"
  if [ "$WIDTH" -le 64 ]; then icon="$X $Y $WIDTH $HEIGHT"; fi
done
send play; sleep 5
if [ -n "$icon" ]; then
  read -r X Y WIDTH HEIGHT <<< "$icon"
  import -window root "$out/playing-$screen-$mode.png"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)); sleep 0.5; xdotool click 3; sleep 1.5
  import -window root "$out/menu-$screen-$mode.png"
  xdotool key Escape; sleep 0.5
else
  echo "outside-names.sh: no tray icon found" >&2
fi
send settings sleep; sleep 2
window=$(xdotool search --sync --name '^Mivaro Settings$' | head -1)
import -window "$window" "$out/sleep-$screen-$mode.png"
# The picker stands at the end of the Station row: 200 points in from the window's
# right edge, at the row's height (MIVARO_PICKER_Y, points from the window's top).
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + WIDTH - 200)) $((Y + ${MIVARO_PICKER_Y:-470})) click 1; sleep 1
import -window "$window" "$out/picker-$screen-$mode.png"
xdotool key Escape; sleep 0.5
xdotool mousemove $((X + 30)) $((Y + 8)) click 1; sleep 1
import -window root "$out/main-menu-$screen-$mode.png"
INNER
for screen in 1440 1024; do
  if [ $screen = 1440 ]; then size=1440x900; else size=1024x600; fi
  for mode in light dark; do
    xvfb-run -a -s "-screen 0 ${size}x24" dbus-run-session -- bash "$world/session.sh" $screen $mode "$out" "$build" "$world" \
      || echo "outside-names.sh: the run $screen $mode failed" >&2
  done
done
ls "$out"/*.png
