#!/usr/bin/env bash
# The first play after a launch, against the station's clock, over several launches:
#   tools/measure/first-play.sh [launches] [heard.sh options...]
# Runs `heard.sh --listen 12` (a new launch each, on its own sound server and in its own
# folders) `launches` times (10 by default), passing the options on (--warm, --hog,
# --cores LIST; MIVARO_BIN runs another build), and tells each launch's first tune: the
# time to its first sound and how far it is heard from the clock's second, then in how
# many launches it was heard within 0.1 s of it (the goal: all).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
launches=${1:-10}
shift || true
within=0
heard=0
for i in $(seq "$launches"); do
  out=$(bash "$root/tools/measure/heard.sh" --listen 12 "$@" 2>&1) || true
  [ "$i" -gt 1 ] || echo "$out" | grep -m1 '^build:'
  # heard.py's tune table: "   1     7.3  first   #4 M4A   0.05 s  #4 M4A   0.47 s   0.10 s  +0.07 s"
  line=$(echo "$out" | awk '$1 == 1 && $3 == "first" { print; exit }')
  if [ -z "$line" ] || echo "$line" | grep -q nothing; then
    echo "launch $i: nothing was heard"
    continue
  fi
  wrong=
  case $line in *"another song"*) wrong=", another song than the clock's" line=${line%%  another song*} ;; esac
  first=$(echo "$line" | awk '{ print $(NF-3) }')
  offset=$(echo "$line" | awk '{ print $(NF-1) }')
  heard=$((heard + 1))
  ok=$(awk -v o="$offset" -v w="$wrong" 'BEGIN { print (w == "" && o <= 0.1 && o >= -0.1) ? 1 : 0 }')
  within=$((within + ok))
  echo "launch $i: first sound after ${first} s, heard ${offset} s from the clock's second$wrong"
done
echo "first play within 0.1 s of its second: $within of $launches launches ($heard heard); load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
