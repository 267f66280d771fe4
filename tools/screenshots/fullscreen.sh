#!/usr/bin/env bash
# Starts Mivaro as a new user under Xvfb and a private session bus, opens full screen
# by its control signal and saves the screen: tools/screenshots/fullscreen.sh [out-dir]
#   <state>-<size>.png   open (the radio off, previewing the first station), exit-hovered,
#                        hidden (the controls timed out), swapped (the small cover
#                        clicked), radio-off (the needle on "Radio Off"), tuning, live,
#                        editing, dials (two dials, the list open over the place of
#                        Stats, bottom left, which hides meanwhile), dials-closed (the
#                        list closed again: Stats back, lifted), crossfade (halfway
#                        through the title's fade as the covers swap by themselves every
#                        3 s, on the air: each text with its dot), crossfaded (after it)
#                        and long-name (a station's 200-character name cut, on the air)
#   <state>-<size>.txt   beside each: the rectangle of every named item on show, read
#                        from the item tree, against the design numbers × k that size it
#                        ("!!" where they differ by over 2 px; tools/screenshots/fullscreen_rects.py)
#   closed-1440x900.png  closed by the signal again: the player is back
# at 1440x900, 1920x1080 and 1024x600. MIVARO_BUILD_DIR: the build to run (default
# build/). Needs a build, xvfb, xdotool and python3.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${MIVARO_BUILD_DIR:-$root/build}")
out=$(realpath -m "${1:-$root/build/screenshots/fullscreen}")
for program in "$build/src/mivaro" "$build/src/mivaroctl" "$build/tools/grab_screen" dbus-send xdotool python3; do
  command -v "$program" > /dev/null || { echo "fullscreen.sh: $program is missing" >&2; exit 1; }
done
mkdir -p "$out"
world=$(mktemp -d)
trap 'rm -rf "$world"' EXIT
# What every run shares: launch RUN SIZE [SETTINGS] starts Mivaro as a new user (the
# settings file's format: src/platform/files/Defaults.cpp) and waits for the player;
# grab NAME SIZE saves the screen at rest and, beside it, the item tree's rectangles
# against the design (the program writes its item tree to $MIVARO_ITEM_TREE); centre
# NAME says where the named item's centre stands now: "x y".
cat > "$world/common.sh" <<INNER
set -euo pipefail
launch() {
  local home="$world/\$1-\$2"
  mkdir -p "\$home/config" && printf 'XDG_MUSIC_DIR="%s"\n' "\$home/config/Music" > "\$home/config/user-dirs.dirs"  # a music folder of its own, never the developer's
  export XDG_CONFIG_HOME="\$home/config" XDG_DATA_HOME="\$home/data" XDG_RUNTIME_DIR="\$home/runtime"
  mkdir -p "\$XDG_RUNTIME_DIR" "\$XDG_CONFIG_HOME/Mivaro" && chmod 700 "\$XDG_RUNTIME_DIR"
  [ -z "\${3:-}" ] || printf '%s\n' "\$3" > "\$XDG_CONFIG_HOME/Mivaro/com.tolvanhurst.mivaro.json"
  export QT_QPA_PLATFORM=xcb MIVARO_ITEM_TREE="\$home/items.txt"
  "$build/src/mivaro" &
  app=\$!
  trap 'kill \$app 2> /dev/null || true; wait \$app 2> /dev/null || true' EXIT
  # The player first: then the program listens.
  "$build/tools/grab_screen" --wait 60 "\$home/launched.png"
}
send() { dbus-send --session --type=signal / "com.tolvanhurst.mivaro.\$1"; }
# shoot NAME SIZE: the shot and, beside it, the item tree as it stood then (a later
# one may show the next motion); grab waits first until the window is at rest (the
# tree unwritten for 0.3 s, 3 s at most).
shoot() {
  cp "\$MIVARO_ITEM_TREE" "\$MIVARO_ITEM_TREE.shot"
  "$build/tools/grab_screen" "$out/\$1-\$2.png"
  python3 "$root/tools/screenshots/fullscreen_rects.py" "\$MIVARO_ITEM_TREE.shot" "$out/\$1-\$2.txt"
}
grab() {
  for _ in \$(seq 30); do
    awk -v m="\$(stat -c %.3Y "\$MIVARO_ITEM_TREE")" -v n="\$(date +%s.%N)" 'BEGIN { exit !(n - m >= 0.3) }' && break
    sleep 0.1
  done
  shoot "\$1" "\$2"
}
centre() { awk -v n="\$1" '\$1 ~ "(^|/)" n "\$" { printf "%d %d", \$2 + \$4 / 2, \$3 + \$5 / 2; exit }' "\$MIVARO_ITEM_TREE"; }
# Waits until the named item stands in the item tree (10 s at most).
await() {
  for _ in \$(seq 100); do [ -n "\$(centre "\$1" 2> /dev/null)" ] && return; sleep 0.1; done
  echo "no \$1 in the item tree after 10 s" >&2; return 1
}
INNER
cat > "$world/session.sh" <<INNER
source "$world/common.sh"
size=\$1
launch states \$size
send fullScreen; sleep 1.5
grab open \$size
# Points of the 1440 x 900 design, on this screen.
k=\$(awk -v s="\$size" 'BEGIN { split(s, a, "x"); k = a[2] / 900; if (a[1] / 1440 < k) k = a[1] / 1440; print k }')
at() { awk -v k="\$k" -v x="\$1" -v y="\$2" 'BEGIN { printf "%d %d", x * k, y * k }'; }
shot() { sleep "\$2"; grab "\$1" \$size; }
ctl() { "$build/src/mivaroctl" "\$@"; }
xdotool mousemove \$(at 38 32); shot exit-hovered 0.6
xdotool mousemove \$(at 700 300); xdotool mousemove \$(at 720 310); shot hidden 4.5
xdotool mousemove \$(centre smallCover) click 1; shot swapped 1.2
# The covers back, then the "Radio Off" tile clicked: the needle turns onto it (the
# previous station would be the last real one: stepping skips it).
xdotool mousemove \$(centre smallCover) click 1; sleep 1.2
xdotool mousemove \$(centre tile_) click 1; shot radio-off 1.5
# Tuning is short and its scale never rests: shot at once.
ctl next; sleep 1.5; send play; sleep 0.3; shoot tuning \$size
shot live 5
send fullScreenWidgets; shot editing 1
if [ "\$size" = 1440x900 ]; then
  send fullScreen; sleep 1.5
  "$build/tools/grab_screen" "$out/closed-\$size.png"
fi
INNER
# Two dials of the built-in library's stations, "Evening" current, Stats bottom left;
# the list opened by a click on the switcher.
dials=$(printf '[{"id":"d1","name":"Morning","stations":["F96B11700CB72969","3D4995E52E680F64"]},{"id":"d2","name":"Evening","stations":["980D7D0659B86922","9B74A13BB462C3CD","C0DD157EE603C742"]}]' | base64 -w0)
cat > "$world/dials.sh" <<INNER
source "$world/common.sh"
launch dials \$1 '{ "dials": {"data": "$dials"}, "dial": "d2", "fsWidgets": {"dictionary": {"bottomLeading": "stats"}} }'
send fullScreen; sleep 1.5
await dialSwitcher
xdotool mousemove \$(centre dialSwitcher) click 1
sleep 0.8
grab dials \$1
# Closed again (the controls stay up a while after the list): Stats is back.
xdotool click 1
sleep 0.8
grab dials-closed \$1
INNER
# The covers swap by themselves every 3 s and the title fades over 1.4 s, when the
# song on the air has art: the item tree names the title's old text only while it
# fades, so the shot comes soon after it appears; a station whose song has
# no art gives way to the next one.
cat > "$world/crossfade.sh" <<INNER
source "$world/common.sh"
launch crossfade \$1 '{ "fsCoverSwap": 3 }'
send fullScreen; send play
fading() { grep -q "/title/fadingTextGhost " "\$MIVARO_ITEM_TREE" 2> /dev/null; }
for _ in 1 2 3 4 5; do
  for _ in \$(seq 80); do fading && break; sleep 0.1; done
  fading && break
  "$build/src/mivaroctl" next
done
fading || echo "crossfade \$1: no song with art to swap to" >&2
sleep 0.2
shoot crossfade \$1
sleep 1.5
grab crossfaded \$1
INNER
# A library of one station whose name is 200 characters long, played.
python3 - > "$world/long-name.json" <<'PY'
import json
tracks = [{"id": "0A1B2C3D4E5F60%02d" % i, "name": "Song %d" % i, "artist": "Miles", "album": "Late Hours",
           "albumArtist": "", "compilation": False, "duration": 240, "enabled": True,
           "cloudStatus": "matched", "disc": 1, "number": i} for i in range(1, 13)]
name = ("Harbour Radio Station " * 10)[:200]
print(json.dumps({"tracks": tracks, "playlists": [{"id": "1122334455667788", "name": name, "tracks": [t["id"] for t in tracks]}],
                  "airplay": [{"name": "Computer", "kind": "computer", "selected": True}], "volume": 60}))
PY
cat > "$world/long-name.sh" <<INNER
source "$world/common.sh"
export MIVARO_MUSIC_LIBRARY="$world/long-name.json"
launch long-name \$1
send fullScreen; sleep 1.5
"$build/src/mivaroctl" next; sleep 2.5
grab long-name \$1
INNER
for size in 1440x900 1920x1080 1024x600; do
  for session in session dials crossfade long-name; do
    xvfb-run -a -s "-screen 0 ${size}x24" dbus-run-session -- bash "$world/$session.sh" "$size"
  done
done
ls "$out"/*.png
