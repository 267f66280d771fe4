#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running, testing and packaging
# Mivaro need, and only those that are missing.
# Usage: install-deps.sh [run|test|package|measure]; install-deps.sh runtime prints, comma
# separated, the packages Mivaro loads at run time without linking them (the Debian
# package depends on them beside the libraries it links).
set -euo pipefail

runtime=(
  # The QML modules the views import at run time.
  qml6-module-qtquick qml6-module-qtqml-workerscript qml6-module-qtqml-models qml6-module-qtquick-window
  # The settings window's controls (Fusion style) and layouts.
  qml6-module-qtquick-controls qml6-module-qtquick-layouts qml6-module-qtquick-templates
  # The music folder's songs and the user's switch sound are decoded and played
  # through GStreamer: playbin, conversion and the app source and sink (base); WAV,
  # M4A, FLAC and MP3, and PulseAudio's sink (good); AAC and compressed AIFF-C (libav).
  # CAF, which GStreamer can't read, and AIFF's linear PCM are read by Mivaro itself.
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav
  # The system font with its Black weight and Condensed width, and the logo's script.
  fonts-roboto-unhinted fonts-dancingscript
)
if [ "${1:-run}" = runtime ]; then
  (IFS=,; echo "${runtime[*]}" | sed 's/,/, /g')
  exit 0
fi

packages=(
  "${runtime[@]}"
  cmake ninja-build g++ ccache lld
  qt6-base-dev qt6-declarative-dev
  # Album ids lower-case text as Unicode does, in every locale; station names
  # with numbers are spelled out for matching (ICU).
  libicu-dev
  # The taskbar hint is set on Qt's own X connection.
  libxcb1-dev
  # Full screen's idle auto-start reads the X idle time, saver and display power.
  libxcb-screensaver0-dev libxcb-dpms0-dev
  # A music folder's tags and covers.
  libtag1-dev pkg-config
  # The simulated Music app's songs and the sound effects are heard through GStreamer.
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev
  # The manual pages, written in scdoc beside the code.
  scdoc
)
if [ "${1:-run}" = test ]; then
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev dbus-daemon xvfb xauth
    # qmllint checks the views: the tool, and the QtQml module's types it reads.
    qt6-declarative-dev-tools qml6-module-qtqml
    # The idle test sets the X saver's timeout.
    x11-xserver-utils
    # The music folder tests encode their FLAC and MP3 files.
    flac lame
    # Scans GStreamer's plugins once before the tests, not in every test at once.
    gstreamer1.0-tools
    # The sound output's test starts, kills and restarts a sound server of its own.
    pulseaudio
    # The listening measurement's analysis is checked against a made recording.
    python3-numpy
    # The install test validates the launcher's entry and the software centres' description,
    # and reads the icons' sizes.
    desktop-file-utils appstream file
    # tools/measure/flood.sh sends its signals from Python.
    python3-dbus)
fi
if [ "${1:-run}" = measure ]; then
  # The measurements in tools/measure: Mivaro under its own Xvfb and session bus;
  # flood.sh's signals from Python; heard.sh encodes its songs with GStreamer (its MP3s with lame) and
  # records what is heard from a private PulseAudio's null sink (never a device);
  # heard.sh --stacks samples the main thread's stack with eu-stack; pill.sh puts
  # the tray icon in trayer's system tray and finds the player with xdotool;
  # instructions.sh counts the launch's instructions under valgrind's callgrind;
  # uploads.sh reads the program's X requests through xtrace; library-read.sh counts
  # the heap under heaptrack; heard.sh --listen reads its recording's spectra with
  # numpy and, with --hog, keeps the program's cores busy with stress-ng;
  # fullscreen-stays.sh watches full screen with xwininfo and xprop under openbox
  # and saves the screen with ImageMagick's import.
  packages+=(xvfb xauth dbus-daemon python3 python3-dbus gstreamer1.0-tools lame pulseaudio pulseaudio-utils elfutils trayer xdotool
    valgrind xtrace heaptrack python3-numpy stress-ng x11-utils openbox imagemagick)
fi
if [ "${1:-run}" = package ]; then
  # CPack's Debian package and the dependencies it reads off the linked libraries,
  # and lintian, which checks the package.
  packages+=(dpkg-dev file lintian)
fi

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
