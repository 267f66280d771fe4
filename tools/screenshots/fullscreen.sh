#!/usr/bin/env bash
# Starts Mivaro as a new user under Xvfb and a private session bus, opens full screen
# by its control signal and saves the screen: tools/screenshots/fullscreen.sh [out-dir]
#   open-1440x900.png, open-2560x1600.png   full screen open on a screen of that size
#                                            (the radio off, previewing the first station)
#   <state>-<size>.png                       exit-hovered, hidden (the controls timed out),
#                                            swapped (the small cover clicked), radio-off
#                                            (the needle on "Radio Off"), tuning, live,
#                                            dials (two dials, the list open), editing
#   closed-1440x900.png                      closed by the signal again: the player is back
# MIVARO_BUILD_DIR: the build to run (default build/). Needs a build and xvfb.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${MIVARO_BUILD_DIR:-$root/build}")
out=$(realpath -m "${1:-$root/build/screenshots/fullscreen}")
for program in "$build/src/mivaro" "$build/src/mivaroctl" "$build/tools/grab_screen" dbus-send xdotool; do
  command -v "$program" > /dev/null || { echo "fullscreen.sh: $program is missing" >&2; exit 1; }
done
mkdir -p "$out"
world=$(mktemp -d)
trap 'rm -rf "$world"' EXIT
cat > "$world/session.sh" <<INNER
set -euo pipefail
size=\$1
export XDG_CONFIG_HOME="$world/config-\$size" XDG_DATA_HOME="$world/data-\$size" XDG_RUNTIME_DIR="$world/runtime-\$size"
mkdir -p "\$XDG_RUNTIME_DIR" && chmod 700 "\$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb
"$build/src/mivaro" &
app=\$!
cleanup() { kill \$app 2> /dev/null || true; wait \$app 2> /dev/null || true; }
trap cleanup EXIT
send() { dbus-send --session --type=signal / "com.tolvanhurst.mivaro.\$1"; }
# The player first: then the program listens.
"$build/tools/grab_screen" --wait 60 "$world/launched.png"
send fullScreen; sleep 1.5
"$build/tools/grab_screen" "$out/open-\$size.png"
# Points of the 1440 x 900 design, on this screen.
k=\$(awk -v s="\$size" 'BEGIN { split(s, a, "x"); k = a[2] / 900; if (a[1] / 1440 < k) k = a[1] / 1440; print k }')
at() { awk -v k="\$k" -v x="\$1" -v y="\$2" 'BEGIN { printf "%d %d", x * k, y * k }'; }
shot() { sleep "\$2"; "$build/tools/grab_screen" "$out/\$1-\$size.png"; }
ctl() { "$build/src/mivaroctl" "\$@"; }
xdotool mousemove \$(at 38 32); shot exit-hovered 0.6
xdotool mousemove \$(at 700 300); xdotool mousemove \$(at 720 310); shot hidden 4.5
xdotool mousemove \$(at 114 727) click 1; shot swapped 1.2
xdotool click 1; ctl previous; shot radio-off 1.5
ctl next; sleep 1.5; send play; shot tuning 0.4
shot live 5
send fullScreenWidgets; shot editing 1
if [ "\$size" = 1440x900 ]; then
  send fullScreen; sleep 1.5
  "$build/tools/grab_screen" "$out/closed-\$size.png"
fi
INNER
# Two dials of the built-in library's stations, "Evening" current; the list opened by
# a click on the switcher (the settings file's format: src/platform/Defaults.cpp).
dials=$(printf '[{"id":"d1","name":"Morning","stations":["F96B11700CB72969","3D4995E52E680F64"]},{"id":"d2","name":"Evening","stations":["980D7D0659B86922","9B74A13BB462C3CD","C0DD157EE603C742"]}]' | base64 -w0)
cat > "$world/dials.sh" <<INNER
set -euo pipefail
size=\$1
export XDG_CONFIG_HOME="$world/dials-config-\$size" XDG_DATA_HOME="$world/dials-data-\$size" XDG_RUNTIME_DIR="$world/dials-runtime-\$size"
mkdir -p "\$XDG_RUNTIME_DIR" "\$XDG_CONFIG_HOME/Mivaro" && chmod 700 "\$XDG_RUNTIME_DIR"
printf '{ "dials": {"data": "%s"}, "dial": "d2" }\n' "$dials" > "\$XDG_CONFIG_HOME/Mivaro/com.tolvanhurst.mivaro.json"
export QT_QPA_PLATFORM=xcb
"$build/src/mivaro" &
app=\$!
cleanup() { kill \$app 2> /dev/null || true; wait \$app 2> /dev/null || true; }
trap cleanup EXIT
"$build/tools/grab_screen" --wait 60 "$world/dials-launched.png"
dbus-send --session --type=signal / com.tolvanhurst.mivaro.fullScreen; sleep 1.5
k=\$(awk -v s="\$size" 'BEGIN { split(s, a, "x"); k = a[2] / 900; if (a[1] / 1440 < k) k = a[1] / 1440; print k }')
xdotool mousemove \$(awk -v k="\$k" 'BEGIN { printf "%d %d", 150 * k, 812 * k }') click 1
sleep 0.8
"$build/tools/grab_screen" "$out/dials-\$size.png"
INNER
for size in 1440x900 2560x1600; do
  xvfb-run -a -s "-screen 0 ${size}x24" dbus-run-session -- bash "$world/session.sh" "$size"
  xvfb-run -a -s "-screen 0 ${size}x24" dbus-run-session -- bash "$world/dials.sh" "$size"
done
ls "$out"/*.png
