#!/usr/bin/env bash
# Starts Mivaro as a new user on the built-in library under Xvfb and a private
# session bus, and saves a screenshot of the screen: tools/screenshots/panel.sh [out.png]
# MIVARO_BUILD_DIR: the build to run (default build/); MIVARO_SCREENSHOT_TIMEOUT: the
# seconds the panel may take to draw before the script fails (default 60).
# Needs a build (scripts/build.sh) and xvfb (scripts/install-deps.sh test).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${MIVARO_BUILD_DIR:-$root/build}")
out=$(realpath -m "${1:-$root/build/screenshots/panel.png}")
for program in "$build/src/mivaro" "$build/tools/grab_screen"; do
  [ -x "$program" ] || { echo "panel.sh: $program is missing; build it first" >&2; exit 1; }
done
mkdir -p "$(dirname "$out")"
world=$(mktemp -d)
trap 'rm -rf "$world"' EXIT
cat > "$world/session.sh" <<INNER
mkdir -p "$world/config" && printf 'XDG_MUSIC_DIR="%s"\n' "$world/config/Music" > "$world/config/user-dirs.dirs"  # a music folder of its own, never the developer's
export XDG_CONFIG_HOME="$world/config" XDG_DATA_HOME="$world/data" XDG_RUNTIME_DIR="$world/runtime"
mkdir -p "\$XDG_RUNTIME_DIR" && chmod 700 "\$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb
"$build/src/mivaro" &
app=\$!
status=0
"$build/tools/grab_screen" --wait "\${MIVARO_SCREENSHOT_TIMEOUT:-60}" "$out" || status=1
kill \$app
wait \$app || true
exit \$status
INNER
xvfb-run -a -s "-screen 0 1440x900x24" dbus-run-session -- bash "$world/session.sh"
echo "$out"
