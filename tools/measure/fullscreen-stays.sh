#!/usr/bin/env bash
# Whether full screen stays once open, beside a tray:
#   tools/measure/fullscreen-stays.sh [opens] [window managers]
# Opens full screen [opens] times (50 by default) in each session: one under Xvfb with
# no window manager and one under openbox (the second argument names others, "none"
# for none, e.g. "none openbox"), each with an XEmbed tray (trayer), a new user's
# Mivaro and a private session bus. The openings take turns:
#   command     the control signal (dbus-send …/com.tolvanhurst.mivaro.fullScreen)
#   key         F11 in the player, brought back by the tray icon's click when away
#   after-hide  full screen opened, Hide Mivaro (Ctrl+H) in it, then the command
#   tray        the tray icon's click (the player comes or goes), the command just after
# the first half with the radio playing (the live pill beside the tray), the second
# with it off. Each opening is watched 5 s from when it first shows (xwininfo every
# 0.1 s): full screen shows while its window is mapped at the screen's size with no
# window of over a quarter of the screen above it and, from 1 s on (past its fade in),
# its opacity for a compositor is whole. One that stops showing closed by
# itself (the screen is saved, closed-N.png); after it, or after an opening that
# showed nothing in 3 s, the next command must show it. Then full screen is taken off
# the screen from outside, where Qt tells no close (xdotool windowunmap; under a window
# manager, a switch to another desktop too), and the next command must show it. Prints,
# per session, each opening, "N of M opens closed by themselves", those that showed
# nothing, and the re-opening checks; exits 1 when any opening closed by itself or
# showed nothing, or a command after a close showed nothing.
# MIVARO_BIN runs another build (default build-release/src/mivaro, then build/);
# MIVARO_DEBUG=1 keeps Mivaro's trace; MIVARO_KEEP=folder keeps each session's
# trace, standard error and screens there. Needs xvfb, trayer, xdotool, x11-utils,
# imagemagick and openbox (apt-get).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
opens=${1:-50}
managers=${2:-none openbox}
app=${MIVARO_BIN:-$root/build-release/src/mivaro}
[ -x "$app" ] || app=$root/build/src/mivaro
[ -x "$app" ] || { echo "fullscreen-stays.sh: no build at $app" >&2; exit 1; }
ctl=$(dirname "$app")/mivaroctl
for program in "$ctl" trayer xdotool xwininfo xprop import xvfb-run dbus-run-session; do
  command -v "$program" > /dev/null || { echo "fullscreen-stays.sh: $program is missing" >&2; exit 1; }
done
for manager in $managers; do
  [ "$manager" = none ] || command -v "$manager" > /dev/null \
    || { echo "fullscreen-stays.sh: $manager is missing" >&2; exit 1; }
done
build=$(dirname "$(dirname "$app")")
type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt" 2> /dev/null || true)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
for manager in $managers; do
  home=$work/$manager
  mkdir -p "$home/config" "$home/data" "$home/cache" "$home/runtime" "$home/out"
  chmod 700 "$home/runtime"
  printf 'XDG_MUSIC_DIR="%s"\n' "$home/config/Music" > "$home/config/user-dirs.dirs"  # a music folder of its own, never the developer's
  echo "window manager: $manager; build: ${type:-unknown} ($app); load $(cut -d' ' -f1-3 /proc/loadavg)"
  HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache \
    XDG_RUNTIME_DIR=$home/runtime QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1440x900x24" dbus-run-session -- \
    python3 -u "$root/tools/measure/fullscreen-stays.py" "$app" "$ctl" "$opens" "$manager" "$home/out" \
    2> >(grep -v 'Failed to set fd limit' >&2) > "$home/report" || true
  sed 's/^/  /' "$home/report"
  grep -q "^0 of [0-9]* opens closed by themselves" "$home/report" || failed=1
  grep -q "^0 of [0-9]* opens showed nothing" "$home/report" || failed=1
  ! grep -q "the next command showed it: no" "$home/report" || failed=1
  if [ -s "$home/out/stderr" ]; then
    echo "  Mivaro's standard error:"
    sed 's/^/    /' "$home/out/stderr" | tail -20
  fi
  echo "  load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
  if [ -n "${MIVARO_KEEP:-}" ]; then
    mkdir -p "$MIVARO_KEEP/$manager" && cp -r "$home/out/." "$MIVARO_KEEP/$manager/"
  fi
done
exit $failed
