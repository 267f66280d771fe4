# The live pill's measuring world, sourced by tools/measure/pill.sh and
# tools/measure/pill-instructions.sh and by the scripts they run under each Xvfb.

# pill_library FILE: a one-station library whose song has a long title, that scrolls.
pill_library() {
  cat > "$1" <<'JSON'
{"tracks": [{"id": "0A1B2C3D4E5F6071", "name": "So What (Legacy Edition, Remastered 2009) [Live at the Village Vanguard]",
             "artist": "Miles Davis Quintet", "album": "Late Hours", "albumArtist": "", "compilation": false,
             "duration": 3600, "enabled": true, "cloudStatus": "matched", "disc": 1, "number": 1}],
 "playlists": [{"id": "1122334455667788", "name": "Night Drive FM", "tracks": ["0A1B2C3D4E5F6071"]}],
 "airplay": [{"name": "Computer", "kind": "computer", "selected": true}], "volume": 60}
JSON
}

# pill_enter STATE HOME LIBRARY: fresh XDG folders under HOME, no swipe tip, and for
# STATE "tray" trayer as an XEmbed tray; what it starts (and what the caller adds to
# pids) ends with the shell.
pill_enter() {
  local state=$1 home=$2
  mkdir -p "$home/config" && printf 'XDG_MUSIC_DIR="%s"\n' "$home/config/Music" > "$home/config/user-dirs.dirs"  # a music folder of its own, never the developer's
  export MIVARO_MUSIC_LIBRARY=$3 XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
         XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime" QT_QPA_PLATFORM=xcb QT_QUICK_BACKEND=software
  mkdir -p "$XDG_CONFIG_HOME/Mivaro" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  # The settings file's format: src/platform/files/Defaults.cpp.
  printf '{ "swipeLearned": true, "menuBarTipShown": true }\n' > "$XDG_CONFIG_HOME/Mivaro/com.tolvanhurst.mivaro.json"
  pids=()
  trap 'kill "${pids[@]}" 2> /dev/null || true; wait 2> /dev/null || true' EXIT
  if [ "$state" = tray ]; then
    trayer --edge top --align right --widthtype percent --width 40 --height 28 --iconspacing 4 --transparent false &
    pids+=($!)
    sleep 1
  fi
}
