#!/usr/bin/env bash
# Fails when a file includes a folder of a layer above its own (the layers are
# libraries, and each may use only those below it: docs/architecture.md), and when
# two folders include each other.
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
# Two folders never include each other both ways: a folder is a layer's own files
# or one of its folders with what lies below it (presenters/fullscreen/widgets/ is
# part of presenters/fullscreen/). One file of each way is named.
folderOf() {
  # "presenters/fullscreen/widgets/X.h" -> "presenters/fullscreen"; "radio/X.h" -> "radio"
  local path=$1
  if [[ $path =~ ^([^/]+/[^/]+)/ ]]; then folder=${BASH_REMATCH[1]}; else folder=${path%%/*}; fi
}
declare -A includer=()
while IFS= read -r line; do
  file=${line%%:*}
  [[ $line =~ \#include\ \"([^\"]*/[^\"]*)\" ]] || continue
  folderOf "${BASH_REMATCH[1]}"
  target=$folder
  folderOf "${file#"$src"/}"
  [ "$folder" = "$target" ] || includer["$folder>$target"]=${includer["$folder>$target"]:-$file}
done < <(grep -rn '#include "[^"]*/' "$src" --include='*.h' --include='*.cpp' || true)
for edge in "${!includer[@]}"; do
  from=${edge%>*} to=${edge#*>}
  if [[ $from < $to && -n ${includer["$to>$from"]+set} ]]; then
    echo "$from/ and $to/ include each other: ${includer[$edge]} includes $to/, ${includer["$to>$from"]} includes $from/" >&2
    status=1
  fi
done
for folder in "$src"/*/; do
  name=$(basename "$folder")
  [ -n "${allowed[$name]+set}" ] || { echo "$name/ is a folder of no known layer" >&2; status=1; }
done
exit $status
