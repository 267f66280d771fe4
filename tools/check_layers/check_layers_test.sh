#!/usr/bin/env bash
# The layer check fails on the trees it must refuse, names what it found, and
# passes the ones it must let be. Each case is a small src/ tree of its own.
set -uo pipefail
check=$(dirname "$0")/check_layers.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect <case> <pass|fail> <text the failure names, or empty> <file:include>...
expect() {
  local name=$1 outcome=$2 says=$3
  shift 3
  local src=$work/$name/src
  for entry in "$@"; do
    mkdir -p "$(dirname "$src/${entry%%:*}")"
    local path=${entry#*:}
    # <path> stands as it is written; a bare path is written in quotes
    [[ $path == \<* ]] || path="\"$path\""
    echo "#include $path" >>"$src/${entry%%:*}"
  done
  local output status
  output=$(bash "$check" "$src" 2>&1)
  status=$?
  if [[ $outcome == pass && $status -ne 0 ]] || [[ $outcome == fail && $status -eq 0 ]]; then
    echo "$name: expected the check to $outcome, it said: ${output:-nothing}"
    failures=$((failures + 1))
  elif [[ -n $says && $output != *"$says"* ]]; then
    echo "$name: expected \"$says\" in: $output"
    failures=$((failures + 1))
  fi
}

expect two-folders-both-ways fail "ui/app/ and ui/windows/ include each other: $work/two-folders-both-ways/src/ui/app/A.cpp" \
  ui/app/A.cpp:ui/windows/W.h ui/windows/W.cpp:ui/app/A.h
expect one-way pass "" \
  ui/app/A.cpp:ui/windows/W.h ui/windows/W.cpp:ui/views/V.h
expect through-a-header fail "presenters/fullscreen/ and presenters/settings/ include each other" \
  presenters/fullscreen/F.h:presenters/settings/Page.h presenters/settings/S.cpp:presenters/fullscreen/F.h
expect a-subfolder-is-its-folder fail "presenters/fullscreen/ and presenters/settings/ include each other" \
  presenters/fullscreen/widgets/W.cpp:presenters/settings/Page.h presenters/settings/S.cpp:presenters/fullscreen/F.h
expect a-folder-and-its-own-subfolder pass "" \
  presenters/fullscreen/F.h:presenters/fullscreen/widgets/W.h presenters/fullscreen/widgets/W.cpp:presenters/fullscreen/F.h
expect a-layers-own-files-and-its-folder fail "platform/ and platform/time/ include each other" \
  platform/Slot.h:platform/time/Clock.h platform/time/Clock.h:platform/Slot.h
expect a-layer-above fail "radio/R.cpp includes ui/, a layer above radio/" \
  radio/R.cpp:ui/app/A.h
expect three-folders-in-a-cycle fail "ui/app/ → ui/windows/ → ui/views/ → ui/app/ include each other in a cycle: $work/three-folders-in-a-cycle/src/ui/app/A.cpp includes ui/windows/, $work/three-folders-in-a-cycle/src/ui/windows/W.cpp includes ui/views/, $work/three-folders-in-a-cycle/src/ui/views/V.cpp includes ui/app/" \
  ui/app/A.cpp:ui/windows/W.h ui/windows/W.cpp:ui/views/V.h ui/views/V.cpp:ui/app/A.h
expect a-cycle-of-four-with-a-branch fail "presenters/picker/ → presenters/player/ → presenters/settings/ → presenters/tray/ → presenters/picker/ include each other" \
  presenters/player/P.cpp:presenters/settings/S.h presenters/settings/S.cpp:presenters/tray/T.h \
  presenters/tray/T.cpp:presenters/picker/K.h presenters/picker/K.cpp:presenters/player/P.h \
  presenters/tray/T.cpp:radio/R.h
expect a-chain-is-no-cycle pass "" \
  ui/app/A.cpp:ui/windows/W.h ui/windows/W.cpp:ui/views/V.h ui/views/V.cpp:presenters/player/P.h
expect angle-includes-make-a-cycle fail "ui/app/ → ui/windows/ → ui/views/ → ui/app/ include each other in a cycle" \
  "ui/app/A.cpp:<ui/windows/W.h>" "ui/windows/W.cpp:<ui/views/V.h>" "ui/views/V.cpp:<ui/app/A.h>"
expect an-angle-include-of-a-layer-above fail "radio/R.cpp includes ui/, a layer above radio/" \
  "radio/R.cpp:<ui/app/A.h>"
expect angle-includes-of-other-libraries pass "" \
  "radio/R.cpp:<gst/gst.h>" "platform/P.cpp:<fontconfig/fontconfig.h>" "radio/R.cpp:<QtCore/QString>"
expect an-angle-include-of-the-simulated-app fail "radio/R.cpp includes music/simulated/, which only ui/ installs" \
  "radio/R.cpp:<music/simulated/SimulatedMusic.h>"

[ $failures -eq 0 ] && echo "every case as expected"
exit $((failures > 0))
