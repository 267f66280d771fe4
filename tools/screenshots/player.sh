#!/usr/bin/env bash
# Screenshots of the player panel in every theme, full and mini, each for a new user
# on the built-in library: tools/screenshots/player.sh [out-dir]
# Writes classic-full.png, classic-mini.png, glass-light-full.png, ... custom-mini.png,
# and long-dial-full.png, long-dial-glass-dark-full.png, ... (a dial's long name before
# the logo), each cropped to the panel. MIVARO_SCREEN: the screen's size (default
# 1440x900). Every shot gets its own settings, data and session bus on one Xvfb screen. Each shot waits until the panel has drawn and holds still;
# MIVARO_SCREENSHOT_TIMEOUT: the seconds it may take before the script fails
# (default 60); MIVARO_BUILD_DIR: the build to run (default build/).
# Needs a build (scripts/build.sh), xvfb and xdotool (scripts/install-deps.sh test).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${MIVARO_BUILD_DIR:-$root/build}")
out=$(realpath -m "${1:-$root/build/screenshots/player}")
for program in "$build/src/mivaro" "$build/tools/grab_screen"; do
  [ -x "$program" ] || { echo "player.sh: $program is missing; build it first" >&2; exit 1; }
done
mkdir -p "$out"
screen=${MIVARO_SCREEN:-1440x900}
world=$(mktemp -d)
trap 'rm -rf "$world"' EXIT

# The settings file's dials are base64 of their JSON list.
long_dial="\"dial\": \"D1\", \"dials\": {\"data\": \"$(printf '%s' \
  '[{"id":"D1","name":"Morning Coffee, Slow Jazz and the Quiet Hour Before Everyone Else Wakes Up","stations":[]},{"id":"D2","name":"Work","stations":[]}]' \
  | base64 -w0)\"}"
# name, then the settings that make the look: the night switch is off and the night
# theme is the same, so the shot doesn't depend on whether the system is dark.
looks=(
  'classic|"theme": "classic", "nightTheme": "classic"'
  'glass-light|"theme": "glass", "nightTheme": "glass", "glassMode": "light"'
  'glass-dark|"theme": "glass", "nightTheme": "glass", "glassMode": "dark"'
  'custom|"theme": "custom", "nightTheme": "custom", "customColor": "1A8C88", "customNoise": {"real": 0.5}'
  # Two dials, the current one named longer than the room before the logo, by day and night.
  "long-dial|\"theme\": \"classic\", \"nightTheme\": \"classic\", $long_dial"
  "long-dial-glass-dark|\"theme\": \"glass\", \"nightTheme\": \"glass\", \"glassMode\": \"dark\", $long_dial"
)
names=()
for look in "${looks[@]}"; do
  for form in full mini; do
    name="${look%%|*}-$form"
    mini=false
    [ "$form" = mini ] && mini=true
    mkdir -p "$world/$name/config/Mivaro"
    # The settings file's format: src/platform/files/Defaults.cpp (a double is {"real": x}).
    printf '{ "nightSwitch": false, %s, "mini": %s }\n' "${look#*|}" "$mini" \
      > "$world/$name/config/Mivaro/com.tolvanhurst.mivaro.json"
    names+=("$name")
  done
done

# One shot: a fresh user's folders, then Mivaro, a wait, the grab and the end.
cat > "$world/shot.sh" <<INNER
home="$world/\$1"
mkdir -p "\$home/config" && printf 'XDG_MUSIC_DIR="%s"\n' "\$home/config/Music" > "\$home/config/user-dirs.dirs"  # a music folder of its own, never the developer's
export XDG_CONFIG_HOME="\$home/config" XDG_DATA_HOME="\$home/data" XDG_RUNTIME_DIR="\$home/runtime"
mkdir -p "\$XDG_RUNTIME_DIR" && chmod 700 "\$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb
"$build/src/mivaro" &
app=\$!
status=0
# The dial's name shows while the pointer is over the panel, at the screen's top right.
case "\$1" in long-dial*) sleep 4; xdotool mousemove \$(( ${screen%x*} - 180 )) 100 ;; esac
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
xvfb-run -a -s "-screen 0 ${screen}x24" bash "$world/all.sh"
