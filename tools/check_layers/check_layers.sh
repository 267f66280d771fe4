#!/usr/bin/env bash
# Fails when a file includes a folder of a layer above its own (the layers are
# libraries, and each may use only those below it: docs/architecture.md), and when
# folders include each other in a cycle of any length. Both include forms count:
# "radio/Radio.h" and <radio/Radio.h> (an angle include counts only when it names
# one of the layers' folders, so <QString> and <gst/gst.h> are not ours).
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

# Every include of a path with a folder in it, as "file<TAB>path". A bash match, not
# a process per line: the scan must stay quick on a busy machine.
includes=()
while IFS= read -r line; do
  file=${line%%:*}
  if [[ $line =~ \#[[:space:]]*include[[:space:]]*\"([^\"]*/[^\"]*)\" ]]; then
    includes+=("$file"$'\t'"${BASH_REMATCH[1]}")
  elif [[ $line =~ \#[[:space:]]*include[[:space:]]*\<(([^/\>]*)/[^\>]*)\> ]] \
    && [ -n "${allowed[${BASH_REMATCH[2]}]+set}" ]; then
    includes+=("$file"$'\t'"${BASH_REMATCH[1]}")
  fi
done < <(grep -rnE '#[[:space:]]*include[[:space:]]*["<][^">]*/' "$src" --include='*.h' --include='*.cpp' || true)

status=0
for entry in ${includes[@]+"${includes[@]}"}; do
  file=${entry%%$'\t'*} path=${entry#*$'\t'}
  layer=${file#"$src"/} layer=${layer%%/*}
  target=${path%%/*}
  [ -n "${allowed[$layer]+set}" ] || continue
  permitted=" $layer ${allowed[$layer]} "
  if [[ $permitted != *" $target "* ]]; then
    echo "$file includes $target/, a layer above $layer/" >&2
    status=1
  fi
  # The simulated Music app (music/simulated/) is a library above the Music layer
  # that only the program installs: no other layer includes it.
  if [[ $path == music/simulated/* ]]; then
    case $file in
      "$src"/music/simulated/* | "$src"/ui/*) ;;
      *) echo "$file includes music/simulated/, which only ui/ installs" >&2; status=1 ;;
    esac
  fi
done

# No cycles between folders: a folder is a layer's own files or one of its folders
# with what lies below it (presenters/fullscreen/widgets/ is part of
# presenters/fullscreen/). Folders that reach each other through includes are one
# strongly connected component; each such component is named with one cycle through
# it and one file for each of the cycle's steps.
folderOf() {
  # "presenters/fullscreen/widgets/X.h" -> "presenters/fullscreen"; "radio/X.h" -> "radio"
  local path=$1
  if [[ $path =~ ^([^/]+/[^/]+)/ ]]; then folder=${BASH_REMATCH[1]}; else folder=${path%%/*}; fi
}
declare -A includer=() successors=() nodes=()
for entry in ${includes[@]+"${includes[@]}"}; do
  file=${entry%%$'\t'*}
  folderOf "${entry#*$'\t'}"
  target=$folder
  folderOf "${file#"$src"/}"
  [ "$folder" = "$target" ] && continue
  if [ -z "${includer["$folder>$target"]+set}" ]; then
    includer["$folder>$target"]=$file
    successors[$folder]+=" $target"
  fi
  nodes[$folder]=1 nodes[$target]=1
done

# reach <from>: the folders reachable from it (itself only through a cycle), as
# " a b c " in $reached
reach() {
  local -A seen=()
  local queue=("$1") at next
  reached=" "
  while [ ${#queue[@]} -gt 0 ]; do
    at=${queue[0]} queue=("${queue[@]:1}")
    for next in ${successors[$at]:-}; do
      [ -n "${seen[$next]+set}" ] && continue
      seen[$next]=1 reached+="$next " queue+=("$next")
    done
  done
}
declare -A reaches=()
for node in "${!nodes[@]}"; do
  reach "$node"
  reaches[$node]=$reached
done
# cycleFrom <start>: the shortest way back to it, within its component, as the
# folders in order in $cycle
cycleFrom() {
  local start=$1 at next
  local -A before=()
  local queue=("$start")
  while [ ${#queue[@]} -gt 0 ]; do
    at=${queue[0]} queue=("${queue[@]:1}")
    for next in ${successors[$at]:-}; do
      if [ "$next" = "$start" ]; then
        cycle=("$at")
        while [ "$at" != "$start" ]; do at=${before[$at]}; cycle=("$at" "${cycle[@]}"); done
        return
      fi
      [ -n "${before[$next]+set}" ] && continue
      before[$next]=$at queue+=("$next")
    done
  done
}
declare -A named=()
for node in $(printf '%s\n' "${!nodes[@]}" | sort); do
  [ -n "${named[$node]+set}" ] && continue
  [[ ${reaches[$node]} == *" $node "* ]] || continue
  component=()
  for other in $(printf '%s\n' "${!nodes[@]}" | sort); do
    if [ "$other" = "$node" ] || { [[ ${reaches[$node]} == *" $other "* ]] && [[ ${reaches[$other]} == *" $node "* ]]; }; then
      component+=("$other") named[$other]=1
    fi
  done
  cycleFrom "$node"
  if [ ${#cycle[@]} -eq 2 ]; then
    a=${cycle[0]} b=${cycle[1]}
    echo "$a/ and $b/ include each other: ${includer["$a>$b"]} includes $b/, ${includer["$b>$a"]} includes $a/" >&2
  else
    steps=""
    for ((i = 0; i < ${#cycle[@]}; i++)); do
      from=${cycle[$i]} to=${cycle[$(((i + 1) % ${#cycle[@]}))]}
      steps+="${steps:+, }${includer["$from>$to"]} includes $to/"
    done
    echo "$(printf '%s/ → ' "${cycle[@]}")${cycle[0]}/ include each other in a cycle: $steps" >&2
  fi
  if [ ${#component[@]} -gt ${#cycle[@]} ]; then
    echo "  the same cycle joins $(printf '%s/ ' "${component[@]}")" >&2
  fi
  status=1
done

for folder in "$src"/*/; do
  name=$(basename "$folder")
  [ -n "${allowed[$name]+set}" ] || { echo "$name/ is a folder of no known layer" >&2; status=1; }
done
exit $status
