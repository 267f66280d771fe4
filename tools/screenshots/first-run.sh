#!/usr/bin/env bash
# A new user's first start on a music folder whose playlists look like no radio
# station ("Road Trip", "Sunday Morning", "Workout"): the dial stays empty and the
# settings open at Stations, whose add list offers the folder's playlists. Saves
# the settings window: tools/screenshots/first-run.sh [out.png]
# (the README's picture: docs/images/stations-add-list.png).
# MIVARO_BUILD_DIR: the build to run (default build/). Needs a build, xvfb, xdotool
# and ImageMagick's import (apt-get).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${MIVARO_BUILD_DIR:-$root/build}")
out=$(realpath -m "${1:-$root/build/screenshots/first-run.png}")
for program in "$build/src/mivaro" xdotool import; do
  command -v "$program" > /dev/null || { echo "first-run.sh: $program is missing" >&2; exit 1; }
done
mkdir -p "$(dirname "$out")"
world=$(mktemp -d)
trap 'rm -rf "$world"' EXIT
# Three playlists of two short songs each.
python3 - "$world/music" <<'PY'
import os, sys, wave
for folder in ("Road Trip", "Sunday Morning", "Workout"):
    os.makedirs(os.path.join(sys.argv[1], folder))
    for song in ("One", "Two"):
        with wave.open(os.path.join(sys.argv[1], folder, song + ".wav"), "wb") as out:
            out.setnchannels(1)
            out.setsampwidth(2)
            out.setframerate(8000)
            out.writeframes(bytes(2 * 8000 * 3))
PY
cat > "$world/session.sh" <<INNER
set -euo pipefail
mkdir -p "$world/config" && printf 'XDG_MUSIC_DIR="%s"\n' "$world/config/Music" > "$world/config/user-dirs.dirs"  # a music folder of its own, never the developer's
export XDG_CONFIG_HOME="$world/config" XDG_DATA_HOME="$world/data" XDG_RUNTIME_DIR="$world/runtime"
mkdir -p "\$XDG_RUNTIME_DIR" && chmod 700 "\$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb MIVARO_MUSIC_FOLDER="$world/music"
"$build/src/mivaro" &
app=\$!
trap 'kill \$app 2> /dev/null || true; wait \$app 2> /dev/null || true' EXIT
window=\$(xdotool search --sync --name '^Mivaro Settings\$' | head -1)
xdotool windowmove \$window 40 0; xdotool windowsize \$window 780 640; sleep 2
import -window \$window "$out"
INNER
xvfb-run -a -s "-screen 0 1440x900x24" dbus-run-session -- bash "$world/session.sh"
echo "saved $out"
