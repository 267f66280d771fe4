#!/usr/bin/env bash
# Fails when a file includes a folder of a layer above its own: the layers are
# libraries, and each may use only those below it (docs/architecture.md).
# Usage: check_layers.sh <src folder>
set -euo pipefail
src=${1:?usage: check_layers.sh <src folder>}

# folder: the folders its files may include, besides its own
declare -A allowed=(
  [platform]=""
  [music]="platform"
  [look]="platform"
  [radio]="platform music look"
  [sleep]="platform music look radio"
  [stats]="platform music look radio"
  [intents]="platform music look radio sleep"
  [presenters]="platform music look radio sleep stats intents"
  [ui]="platform music look radio sleep stats intents presenters"
)

status=0
for folder in "${!allowed[@]}"; do
  [ -d "$src/$folder" ] || continue
  permitted=" $folder ${allowed[$folder]} "
  while IFS= read -r line; do
    file=${line%%:*}
    # A bash match, not a process per line: the scan must stay quick on a busy machine.
    [[ $line =~ \#include\ \"([^/\"]*)/ ]] || continue
    target=${BASH_REMATCH[1]}
    if [[ $permitted != *" $target "* ]]; then
      echo "$file includes $target/, a layer above $folder/" >&2
      status=1
    fi
  done < <(grep -rn '#include "[^"]*/' "$src/$folder" --include='*.h' --include='*.cpp' || true)
done
# The simulated Music app (music/simulated/) is a library above the Music layer
# that only the program installs: no other layer includes it.
while IFS= read -r line; do
  file=${line%%:*}
  case $file in
    "$src"/music/simulated/* | "$src"/ui/*) ;;
    *) echo "$file includes music/simulated/, which only ui/ installs" >&2; status=1 ;;
  esac
done < <(grep -rn '#include "music/simulated/' "$src" --include='*.h' --include='*.cpp' || true)
for folder in "$src"/*/; do
  name=$(basename "$folder")
  [ -n "${allowed[$name]+set}" ] || { echo "$name/ is a folder of no known layer" >&2; status=1; }
done
exit $status
