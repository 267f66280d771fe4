#!/usr/bin/env bash
# The live pill beside the tray icon and the hidden-icon tip, for a new user under
# Xvfb, clicked as a user would: tools/screenshots/pill.sh [out-dir]
#   pill-long.png    the pill over a top panel (trayer), a long title scrolling
#   pill-short.png   the pill with a short title, standing still and centred
#   pill-snap.png    the debug snapshot (MIVARO_DEBUG, MIVARO_SNAP) of the long title
#   tip-small.png    the player put away with the tray icon in sight: the small card
#   tip-large.png    the player put away without a tray: the large card
# The player is put away by its close dot. Each shot is cropped to what differs from
# the bare screen. MIVARO_BUILD_DIR: the build to run (default build/). Needs a
# build, xvfb, trayer and xdotool (apt-get). The panel is drawn light, so the black pill
# stands out.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${MIVARO_BUILD_DIR:-$root/build}")
out=$(realpath -m "${1:-$root/build/screenshots/pill}")
for program in "$build/src/mivaro" "$build/tools/grab_screen" trayer xdotool; do
  command -v "$program" > /dev/null || { echo "pill.sh: $program is missing" >&2; exit 1; }
done
mkdir -p "$out"
rm -f "$out"/*.png
world=$(mktemp -d)
trap 'rm -rf "$world"' EXIT

# A one-station library whose one song has the given title.
library() {
  cat > "$world/$1.json" <<JSON
{"tracks": [{"id": "0A1B2C3D4E5F6071", "name": "$2", "artist": "$3", "album": "Late Hours",
             "albumArtist": "", "compilation": false, "duration": 600, "enabled": true,
             "cloudStatus": "matched", "disc": 1, "number": 1}],
 "playlists": [{"id": "1122334455667788", "name": "Night Drive FM", "tracks": ["0A1B2C3D4E5F6071"]}],
 "airplay": [{"name": "Computer", "kind": "computer", "selected": true}], "volume": 60}
JSON
}
library long "So What (Legacy Edition, Remastered 2009) [Live at the Village Vanguard]" "Miles Davis Quintet"
library short "Blue" "Miles"

# One run: a fresh user, the tray or none, a library, then the steps given.
cat > "$world/session.sh" <<'INNER'
set -euo pipefail
name=$1 tray=$2 lib=$3 out=$4 build=$5 world=$6
home="$world/$name"
mkdir -p "$home/config" && printf 'XDG_MUSIC_DIR="%s"\n' "$home/config/Music" > "$home/config/user-dirs.dirs"  # a music folder of its own, never the developer's
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb MIVARO_MUSIC_LIBRARY="$world/$lib.json"
pids=()
if [ "$tray" = tray ]; then
  trayer --edge top --align right --widthtype percent --width 40 --height 28 --iconspacing 4 \
    --transparent false &
  pids+=($!)
  sleep 1
fi
if [ "$name" = pill-long ]; then
  export MIVARO_DEBUG=1 MIVARO_SNAP="$out/pill-snap.png"
fi
"$build/src/mivaro" > "$home.log" 2>&1 &
pids+=($!)
cleanup() { kill "${pids[@]}" 2> /dev/null || true; wait 2> /dev/null || true; }
trap cleanup EXIT
grab() { "$build/tools/grab_screen" --wait 30 --crop 8 "$out/$1"; }
send() { dbus-send --session --type=signal / "com.tolvanhurst.mivaro.$1"; }
"$build/tools/grab_screen" --wait 30 "$world/$name-launched.png"; sleep 2
# The player is Mivaro's wide window; the tray's icon a small one.
icon=
for window in $(xdotool search --sync --onlyvisible --class '^mivaro$'); do
  eval "$(xdotool getwindowgeometry --shell "$window")"
  if [ "$WIDTH" -le 64 ]; then icon="$X $Y $WIDTH $HEIGHT"; else player="$X $Y"; fi
done
read -r X Y <<< "$player"
case "$name" in
  pill-*)
    # Put away by a click on the icon (which offers no tip), then on the air.
    read -r X Y WIDTH HEIGHT <<< "$icon"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)); sleep 0.5; xdotool click 1; sleep 1
    xdotool mousemove 10 700
    send play; sleep 5; grab "$name.png" ;;
  tip-*)
    # Put away by its close dot, the first at the title bar's left.
    xdotool mousemove $((X + 20)) $((Y + 17)); sleep 1; xdotool click 1; sleep 1.5
    grab "$name.png" ;;
esac
INNER
for run in "pill-long tray long" "pill-short tray short" "tip-small tray short" "tip-large none short"; do
  set -- $run
  xvfb-run -a -s "-screen 0 1280x720x24" dbus-run-session -- bash "$world/session.sh" "$1" "$2" "$3" "$out" "$build" "$world" \
    || echo "pill.sh: the run $1 failed" >&2
done
ls "$out"/*.png
