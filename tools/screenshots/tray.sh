#!/usr/bin/env bash
# Starts Mivaro as a new user under Xvfb with an XEmbed tray (trayer) and saves
# the tray's states and menus, clicked by xdotool: tools/screenshots/tray.sh [out-dir]
#   icon-off.png       the icon while the radio is off
#   icon-live.png      the icon with its live dot while the radio plays
#   status-menu.png    a right click on the icon (the Classic theme checked)
#   status-menu-glass.png  the same in a second run with the Glass theme checked
#   icon-tray-ink.png, icon-tray-ink-changed.png  the tray (dark, tint 0x303030) telling
#                      its icons a light ink, then an orange one (_NET_SYSTEM_TRAY_COLORS)
#   context-menu.png   a right click on the player
#   dial-menu.png      a click on the dial switch, shown while the pointer is over the player
# The player is put away (a left click on the icon) for the icon's and the status menu's shots.
# Each shot is cropped to what differs from the bare screen. MIVARO_BUILD_DIR: the
# build to run (default build/). Needs a build, xvfb, trayer and xdotool (apt-get).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${MIVARO_BUILD_DIR:-$root/build}")
out=$(realpath -m "${1:-$root/build/screenshots/tray}")
for program in "$build/src/mivaro" "$build/tools/grab_screen" "$build/tools/tray_colors" trayer xdotool; do
  command -v "$program" > /dev/null || { echo "tray.sh: $program is missing" >&2; exit 1; }
done
mkdir -p "$out"
world=$(mktemp -d)
trap 'rm -rf "$world"' EXIT
# The start of a session, the theme given: the tray, Mivaro, and the icon's place.
start() {
  cat <<INNER
set -euo pipefail
mkdir -p "$world/config-$1/Mivaro"
printf '{"theme": "$1", "nightSwitch": false}\n' > "$world/config-$1/Mivaro/com.tolvanhurst.mivaro.json"
mkdir -p "$world/config-$1" && printf 'XDG_MUSIC_DIR="%s"\n' "$world/config-$1/Music" > "$world/config-$1/user-dirs.dirs"  # a music folder of its own, never the developer's
export XDG_CONFIG_HOME="$world/config-$1" XDG_DATA_HOME="$world/data" XDG_RUNTIME_DIR="$world/runtime"
mkdir -p "\$XDG_RUNTIME_DIR" && chmod 700 "\$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb
trayer --edge bottom --align right --widthtype request --height 32 --iconspacing 4 --tint 0x303030 \
  --transparent true --alpha 0 &
tray=\$!
sleep 1
"$build/src/mivaro" &
app=\$!
cleanup() { kill \$app \$tray 2> /dev/null || true; wait \$app 2> /dev/null || true; }
trap cleanup EXIT
grab() { "$build/tools/grab_screen" --wait 30 --crop 8 "$out/\$1"; }
send() { dbus-send --session --type=signal / "com.tolvanhurst.mivaro.\$1"; }
geometry() { xdotool getwindowgeometry --shell "\$1"; }
click() { xdotool mousemove "\$1" "\$2"; sleep 0.5; xdotool click "\$3"; sleep 1; }
"$build/tools/grab_screen" --wait 30 "$world/launched.png"; sleep 3
# The icon, docked by now, is the tray's only one.
eval "\$(geometry "\$(xdotool search --name '^panel\$' | head -1)")"
iconX=\$((X + WIDTH / 2)) iconY=\$((Y + HEIGHT / 2))
INNER
}
start classic > "$world/session.sh"
cat >> "$world/session.sh" <<INNER
# The player put away, the shots of the icon show the tray alone.
click \$iconX \$iconY 1
grab icon-off.png
"$build/tools/tray_colors" eeeeee; sleep 1
grab icon-tray-ink.png
"$build/tools/tray_colors" ff8000; sleep 1
grab icon-tray-ink-changed.png
"$build/tools/tray_colors" none; sleep 1
send play; sleep 4
grab icon-live.png
click \$iconX \$iconY 3
grab status-menu.png
xdotool key Escape; sleep 1
click \$iconX \$iconY 1
# The player: Mivaro's widest window (the tray's icon is one too).
for window in \$(xdotool search --sync --onlyvisible --class '^mivaro\$'); do
  eval "\$(geometry \$window)"
  [ "\$WIDTH" -gt 100 ] && break
done
click \$((X + WIDTH / 2)) \$((Y + HEIGHT / 2)) 3
grab context-menu.png
xdotool key Escape; sleep 1
# The dial switch stands beside the logo at the title bar's right while the pointer is over the player.
xdotool mousemove \$((X + WIDTH / 2)) \$((Y + HEIGHT / 2)); sleep 1
click \$((X + WIDTH - 88)) \$((Y + 17)) 1
grab dial-menu.png
INNER
xvfb-run -a -s "-screen 0 1440x900x24" dbus-run-session -- bash "$world/session.sh"
# The status menu again with the Glass theme checked.
start glass > "$world/glass.sh"
cat >> "$world/glass.sh" <<INNER
click \$iconX \$iconY 1
click \$iconX \$iconY 3
grab status-menu-glass.png
INNER
xvfb-run -a -s "-screen 0 1440x900x24" dbus-run-session -- bash "$world/glass.sh"
ls "$out"/*.png
