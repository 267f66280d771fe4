# The states the measuring scripts check before they give a figure: sourced by
# tools/measure/cpu.sh and tip.sh, and by the scripts they run under each Xvfb.
# A figure measured in another state than the one it names is no figure.

# panel_mapped: the player panel's window is on screen (a mapped window of Mivaro's
# over 64 pixels each way: the pill and a tray icon are smaller, the windows made
# ahead are not mapped); prints its size.
panel_mapped() {
  local window WIDTH HEIGHT
  for window in $(xdotool search --onlyvisible --class '^mivaro$' 2> /dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$window")"
    if [ "$WIDTH" -gt 64 ] && [ "$HEIGHT" -gt 64 ]; then
      echo "${WIDTH}x$HEIGHT"
      return 0
    fi
  done
  return 1
}

# swipe_tip TRACE: the swipe tip's state as the trace (MIVARO_DEBUG) last told it:
# "playing", "at rest", or "never told".
swipe_tip() {
  sed -n 's/.* swipe tip: \(playing\|at rest\)$/\1/p' "$1" | tail -n 1 | grep . || echo "never told"
}

# lines TRACE: how many lines the trace holds now.
lines() { wc -l < "$1"; }
