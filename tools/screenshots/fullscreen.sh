#!/usr/bin/env bash
# Starts Mivaro as a new user under Xvfb and a private session bus, opens full screen
# by its control signal and saves the screen: tools/screenshots/fullscreen.sh [out-dir]
#   open-1440x900.png, open-2560x1600.png   full screen open on a screen of that size
#   closed-1440x900.png                      closed by the signal again: the player is back
# MIVARO_BUILD_DIR: the build to run (default build/). Needs a build and xvfb.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${MIVARO_BUILD_DIR:-$root/build}")
out=$(realpath -m "${1:-$root/build/screenshots/fullscreen}")
for program in "$build/src/mivaro" "$build/tools/grab_screen" dbus-send; do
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
if [ "\$size" = 1440x900 ]; then
  send fullScreen; sleep 1.5
  "$build/tools/grab_screen" "$out/closed-\$size.png"
fi
INNER
for size in 1440x900 2560x1600; do
  xvfb-run -a -s "-screen 0 ${size}x24" dbus-run-session -- bash "$world/session.sh" "$size"
done
ls "$out"/*.png
