#!/usr/bin/env bash
# Opens the tray's status menu with a thousand stations, as a right click on the
# icon does, and tells the main thread's longest stall at each opening:
# tools/measure/tray-menu.sh [openings]
# MIVARO_MENU=player right-clicks the player panel instead (Mivaro's widest
# window), which opens the player's context menu (the status menu with the cover
# section of the station under the needle).
# Under its own Xvfb with an XEmbed tray (trayer) and a private session bus, with
# MIVARO_STALL_PROBE and the trace (MIVARO_DEBUG), whose "stall: …" lines (each
# stall of 4 ms or more, MIVARO_STALL_TRACE_MS) are taken from the click to 2 s after it:
# the longest, and the busiest (the most the main thread itself ran in one of them,
# which a loaded machine does not lengthen as it does the stalls). The first
# opening comes 20 s after start, when the library has arrived and the windows
# are made. MIVARO_MUSIC_LIBRARY is passed on (a 1,000-playlist library from
# tools/measure/big-library.py is made when none is given); MIVARO_BIN runs
# another build. With MIVARO_COMPARE_BIN set, runs that build and this one in turns
# (A B A B …, [runs] times each, default 3), each run under the load it is given:
#   MIVARO_BIN=before/src/mivaro MIVARO_COMPARE_BIN=after/src/mivaro tools/measure/tray-menu.sh 3 3
#   MIVARO_MENU=player MIVARO_BIN=before/src/mivaro MIVARO_COMPARE_BIN=after/src/mivaro tools/measure/tray-menu.sh 3 3
# Needs xvfb, trayer and xdotool.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
openings=${1:-3}
menu=${MIVARO_MENU:-tray}
case $menu in
  tray | player) ;;
  *) echo "tray-menu.sh: MIVARO_MENU is tray or player, not $menu" >&2; exit 1 ;;
esac
app=${MIVARO_BIN:-$root/build/src/mivaro}
[ -x "$app" ] || { echo "no build at $app" >&2; exit 1; }
for program in trayer xdotool xvfb-run; do
  command -v $program > /dev/null || { echo "tray-menu.sh: $program is missing" >&2; exit 1; }
done
if [ -n "${MIVARO_COMPARE_BIN:-}" ]; then
  for run in $(seq "${2:-3}"); do
    for bin in "$app" "$MIVARO_COMPARE_BIN"; do
      echo "run $run, $bin, load $(cut -d' ' -f1 /proc/loadavg):"
      MIVARO_COMPARE_BIN= MIVARO_BIN="$bin" bash "$0" "$openings" | sed 's/^/  /'
    done
  done
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
library=${MIVARO_MUSIC_LIBRARY:-}
if [ -z "$library" ]; then
  library=$work/library/library.json
  python3 "$root/tools/measure/big-library.py" "$library" > /dev/null
fi

cat > "$work/run.sh" <<INNER
set -euo pipefail
mkdir -p "$work/config" && printf 'XDG_MUSIC_DIR="%s"\n' "$work/config/Music" > "$work/config/user-dirs.dirs"  # a music folder of its own, never the developer's
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "\$XDG_RUNTIME_DIR" && chmod 700 "\$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb MIVARO_STALL_PROBE=1 MIVARO_STALL_TRACE_MS=4 MIVARO_DEBUG=1 MIVARO_MUSIC_LIBRARY="$library"
trayer --edge bottom --align right --widthtype request --height 32 --iconspacing 4 &
tray=\$!
sleep 1
"$app" > "$work/trace" 2> "$work/stderr" &
app=\$!
cleanup() { kill \$app \$tray 2> /dev/null || true; wait \$app 2> /dev/null || true; }
trap cleanup EXIT
sleep 20
if [ $menu = tray ]; then
  # The icon, docked by now, is the tray's only one.
  eval "\$(xdotool getwindowgeometry --shell "\$(xdotool search --name '^panel\$' | head -1)")"
else
  # The player: Mivaro's widest window (the tray's icon is one too).
  for window in \$(xdotool search --onlyvisible --class '^mivaro\$'); do
    eval "\$(xdotool getwindowgeometry --shell \$window)"
    [ "\$WIDTH" -gt 100 ] && break
  done
fi
xdotool mousemove \$((X + WIDTH / 2)) \$((Y + HEIGHT / 2))
sleep 1
for opening in \$(seq $openings); do
  date +%s >> "$work/clicks"
  xdotool click 3
  sleep 2.5
  xdotool key Escape
  sleep 1.5
done
INNER
xvfb-run -a -s "-screen 0 1440x900x24" dbus-run-session -- bash "$work/run.sh" 2>/dev/null
# The trace's times are the local clock's, to the second.
opening=0
while read -r click; do
  opening=$((opening + 1))
  from=$(date -d "@$click" +%H:%M:%S)
  to=$(date -d "@$((click + 2))" +%H:%M:%S)
  awk -v from="$from" -v to="$to" -v n="$opening" -v menu="$menu" '
    match($0, /^\[[A-Z]+ [0-9:]+\]/) {
      split(substr($0, RSTART + 1, RLENGTH - 2), stamp, " ")
      if (stamp[2] < from || stamp[2] > to || !match($0, /stall: [0-9.]+ ms, running [0-9.]+/)) next
      split(substr($0, RSTART, RLENGTH), f, " ")
      if (f[2] + 0 > longest + 0) { longest = f[2]; running = f[5] }
      if (f[5] + 0 > busiest + 0) busiest = f[5]
    }
    END {
      printf "%s menu, opening %d: longest stall %s\n", menu, n,
        longest ? sprintf("%.1f ms (running %.1f ms), busiest %.1f ms", longest, running, busiest) \
                : "none of 4 ms or more"
    }' "$work/trace"
done < "$work/clicks"
