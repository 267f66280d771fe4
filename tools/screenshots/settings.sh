#!/usr/bin/env bash
# Starts Mivaro as a new user under Xvfb, opens the settings window with the
# "settings" control signal and saves it: tools/screenshots/settings.sh [out-dir]
#   <page>-light.png, <page>-dark.png   every page, opened by the signal with its name
#                                       (Dials with three dials, Themes by day only)
#   look-night-light.png, -dark.png     Themes with the night switch turned on
#   stations-playlists-, -albums-, -search-<mode>.png  Stations scrolled to the add
#                                       list: playlists, albums with their covers, "night"
#   search-light.png                    the query "fade" typed into the search field
#   jump-light.png                      Return on the query "feedback": General, its card lit
# MIVARO_BUILD_DIR: the build to run (default build/). Needs a build, xvfb,
# xdotool and ImageMagick's import (apt-get).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${MIVARO_BUILD_DIR:-$root/build}")
out=$(realpath -m "${1:-$root/build/screenshots/settings}")
for program in "$build/src/mivaro" xdotool import; do
  command -v "$program" > /dev/null || { echo "settings.sh: $program is missing" >&2; exit 1; }
done
mkdir -p "$out"
pages="general stations dials stats sleep sound keyboard shortcuts look menuBar fullScreen"
for mode in light dark; do
  world=$(mktemp -d)
  mkdir -p "$world/config/Mivaro"
  # The desktop's appearance as Mivaro reads it.
  if [ "$mode" = dark ]; then style=Dark; else style=Light; fi
  printf '{"AppleInterfaceStyle": "%s"}\n' "$style" > "$world/config/Mivaro/NSGlobalDomain.json"
  # Three dials, the first current, and the night switch off.
  dials='[{"id":"D1","name":"Morning","stations":[]},{"id":"D2","name":"Work","stations":[]},{"id":"D3","name":"Late Night","stations":[]}]'
  printf '{"dials": {"data": "%s"}, "dial": "D1", "nightSwitch": false}\n' "$(printf '%s' "$dials" | base64 -w0)" \
    > "$world/config/Mivaro/com.tolvanhurst.mivaro.json"
  cat > "$world/session.sh" <<INNER
set -euo pipefail
export XDG_CONFIG_HOME="$world/config" XDG_DATA_HOME="$world/data" XDG_RUNTIME_DIR="$world/runtime"
mkdir -p "\$XDG_RUNTIME_DIR" && chmod 700 "\$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb
"$build/src/mivaro" &
app=\$!
trap 'kill \$app 2> /dev/null || true; wait \$app 2> /dev/null || true' EXIT
sleep 4
send() { dbus-send --session --type=signal / "com.tolvanhurst.mivaro.settings" "string:\$1"; sleep 1.5; }
shot() { import -window "\$(xdotool search --sync --name '^Mivaro Settings\$' | head -1)" "$out/\$1"; }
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
INNER
  xvfb-run -a -s "-screen 0 1440x900x24" dbus-run-session -- bash "$world/session.sh"
  rm -rf "$world"
done
ls "$out"/*.png
