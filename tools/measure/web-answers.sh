#!/usr/bin/env bash
# Web answers without end: tools/measure/web-answers.sh [chunked|length|trickle] [searches] [seconds]
# (default: chunked, 4 searches, 60 s). A local server answers every request with
# 500 MB: chunked without a length, with a Content-Length, or a byte every 10 ms
# (the deadline ends those). measure_web_answers runs the searches at once through
# Mivaro's artwork search and prints its resident memory idle, at its peak when the
# last search ended, and the given seconds later, each with where the memory lies.
# web-answers-app.sh measures the same in the running program.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${MIVARO_BUILD_DIR:-$root/build}")
mode=${1:-chunked} searches=${2:-4} seconds=${3:-60}
tool="$build/tools/measure_web_answers"
[ -x "$tool" ] || { echo "web-answers.sh: $tool is missing; build it first (bash scripts/build.sh measure_web_answers)" >&2; exit 1; }
world=$(mktemp -d)
server=
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$world"' EXIT

python3 "$root/tools/measure/web_answers/serve.py" "$mode" > "$world/port" &
server=$!
for _ in $(seq 100); do [ -s "$world/port" ] && break; sleep 0.1; done
port=$(cat "$world/port")
mkdir -p "$world/config" && printf 'XDG_MUSIC_DIR="%s"\n' "$world/config/Music" > "$world/config/user-dirs.dirs"  # a music folder of its own, never the developer's
export XDG_CONFIG_HOME="$world/config" XDG_DATA_HOME="$world/data" XDG_CACHE_HOME="$world/cache"
echo "$searches searches at once, 500 MB each ($mode):"
"$tool" "http://127.0.0.1:$port/search" "$searches" "$seconds"
