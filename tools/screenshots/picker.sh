#!/usr/bin/env bash
# Screenshots of the colour picker, each opened by its control signal beside the
# player: tools/screenshots/picker.sh [out-dir]
# Writes custom.png (the Custom theme with two colours and grain),
# noise-0.png and noise-1.png (the grain at its ends: the knob beside the label "Noise",
# never over it) and glass-accent.png (the Glass accent), each cropped to the windows on screen.
# MIVARO_SCREENSHOT_TIMEOUT: the seconds a shot may take (default 60);
# MIVARO_BUILD_DIR: the build to run (default build/).
# Needs a build (scripts/build.sh) and xvfb (scripts/install-deps.sh test).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${MIVARO_BUILD_DIR:-$root/build}")
out=$(realpath -m "${1:-$root/build/screenshots/picker}")
for program in "$build/src/mivaro" "$build/tools/grab_screen"; do
  [ -x "$program" ] || { echo "picker.sh: $program is missing; build it first" >&2; exit 1; }
done
mkdir -p "$out"
world=$(mktemp -d)
trap 'rm -rf "$world"' EXIT

# name|signal|settings (the settings file's format: src/platform/files/Defaults.cpp).
shots=(
  'custom|colorPicker|"theme": "custom", "nightTheme": "custom", "customColor": "1A8C88", "customRampOn": true, "customRampColor": "F2B36B", "customRampStart": {"real": 0.15}, "customRampEnd": {"real": 0.8}, "customNoise": {"real": 0.6}'
  'noise-0|colorPicker|"theme": "custom", "nightTheme": "custom", "customColor": "1A8C88", "customNoise": {"real": 0}'
  'noise-1|colorPicker|"theme": "custom", "nightTheme": "custom", "customColor": "1A8C88", "customNoise": {"real": 1}'
  'glass-accent|accentPicker|"theme": "glass", "nightTheme": "glass", "glassMode": "dark", "glassAccent": "7FD1FF"'
)
names=()
for shot in "${shots[@]}"; do
  IFS='|' read -r name signal settings <<<"$shot"
  mkdir -p "$world/$name/config/Mivaro"
  printf '{ "nightSwitch": false, %s }\n' "$settings" > "$world/$name/config/Mivaro/com.tolvanhurst.mivaro.json"
  echo "$signal" > "$world/$name/signal"
  names+=("$name")
done

# One shot: Mivaro on a fresh user's folders; once the player has drawn, the signal
# opens the picker; then the grab, and the end.
cat > "$world/shot.sh" <<INNER
home="$world/\$1"
mkdir -p "\$home/config" && printf 'XDG_MUSIC_DIR="%s"\n' "\$home/config/Music" > "\$home/config/user-dirs.dirs"  # a music folder of its own, never the developer's
export XDG_CONFIG_HOME="\$home/config" XDG_DATA_HOME="\$home/data" XDG_RUNTIME_DIR="\$home/runtime"
mkdir -p "\$XDG_RUNTIME_DIR" && chmod 700 "\$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb
"$build/src/mivaro" &
app=\$!
status=0
"$build/tools/grab_screen" --wait "\${MIVARO_SCREENSHOT_TIMEOUT:-60}" "\$home/player.png" || status=1
dbus-send --session --type=signal / "com.tolvanhurst.mivaro.\$(cat "\$home/signal")"
sleep 1
"$build/tools/grab_screen" --wait "\${MIVARO_SCREENSHOT_TIMEOUT:-60}" --crop 16 "$out/\$1.png" || status=1
kill \$app 2>/dev/null
wait \$app || true
exit \$status
INNER
cat > "$world/all.sh" <<INNER
status=0
for name in ${names[*]}; do
  dbus-run-session -- bash "$world/shot.sh" "\$name" || status=1
  echo "$out/\$name.png"
done
exit \$status
INNER
xvfb-run -a -s "-screen 0 1440x900x24" bash "$world/all.sh"
