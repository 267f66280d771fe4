#!/usr/bin/env bash
# Web answers without end, in the running program: tools/measure/web-answers-app.sh
# [chunked|length|trickle] [seconds] (default: chunked, 60 s). Starts Mivaro for a new
# user (its own Xvfb and private session bus, QT_QUICK_BACKEND=software) over a
# library of one playlist of four albums without artwork, its artwork searches
# pointed at a local server (the artworkSearchEndpoint setting) that answers each
# with 500 MB as web-answers.sh does. The station's mosaic asks for the four covers
# at once; the server holds them until Mivaro has settled, prints its resident
# memory (idle), lets them all go at once, and prints the peak until the last
# answer ended (the deadline ends a trickle), then the memory the given seconds
# later, each with its anonymous and file-backed parts. MIVARO_BIN runs another build.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
mode=${1:-chunked} seconds=${2:-60}
app=${MIVARO_BIN:-$root/build/src/mivaro}
[ -x "$app" ] || { echo "web-answers-app.sh: no build at $app" >&2; exit 1; }
world=$(mktemp -d)
server=
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$world"' EXIT

python3 "$root/tools/measure/big-library.py" "$world/library.json" --playlists 1 --per-playlist 48 --covers 0 >/dev/null
python3 "$root/tools/measure/web_answers/serve.py" "$mode" "$world/go" "$world/answers" > "$world/port" &
server=$!
for _ in $(seq 100); do [ -s "$world/port" ] && break; sleep 0.1; done
port=$(cat "$world/port")
touch "$world/answers"

cat > "$world/run.sh" <<'INNER'
set -u
app=$1 world=$2 port=$3 seconds=$4 mode=$5
mkdir -p "$world/config" && printf 'XDG_MUSIC_DIR="%s"\n' "$world/config/Music" > "$world/config/user-dirs.dirs"  # a music folder of its own, never the developer's
export XDG_CONFIG_HOME="$world/config" XDG_DATA_HOME="$world/data" XDG_CACHE_HOME="$world/cache" \
       XDG_RUNTIME_DIR="$world/runtime" QT_QPA_PLATFORM=xcb QT_QUICK_BACKEND=software \
       MIVARO_MUSIC_LIBRARY="$world/library.json"
mkdir -p "$XDG_CONFIG_HOME/Mivaro" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
printf '{ "swipeLearned": true, "artworkSearchEndpoint": "http://127.0.0.1:%s/search" }\n' "$port" \
  > "$XDG_CONFIG_HOME/Mivaro/com.tolvanhurst.mivaro.json"
"$app" >/dev/null 2>&1 &
pid=$!
field() { awk -v f="$1:" '$1 == f { printf "%.1f", $2 / 1024 }' "/proc/$pid/status"; }
where() { echo "  $1: VmRSS $(field VmRSS) MB (anonymous $(field RssAnon) MB, files $(field RssFile) MB)"; }
count() { grep -c "^$1\$" "$world/answers" || true; }
# The four searches wait at the server; the program settles meanwhile.
for _ in $(seq 600); do [ "$(count asked)" -ge 4 ] && break; sleep 0.1; done
asked=$(count asked)
[ "$asked" -ge 4 ] || { echo "only $asked searches reached the server"; kill "$pid"; exit 1; }
sleep 10
echo "$asked searches at once, 500 MB each ($mode):"
where idle
idle=$(field VmRSS)
# The peak from here on: clear_refs 5 sets VmHWM to the present VmRSS.
echo 5 > "/proc/$pid/clear_refs"
start=$(date +%s.%N)
touch "$world/go"
for _ in $(seq 900); do [ "$(count end)" -ge "$(count asked)" ] && break; sleep 0.1; done
awk -v s="$start" -v e="$(date +%s.%N)" -v n="$(count end)" 'BEGIN { printf "%d answers ended within %.1f s\n", n, e - s }'
peak=$(field VmHWM)
where "when the last ended (peak VmHWM $peak MB)"
sleep "$seconds"
where "$seconds s later"
later=$(field VmRSS)
awk -v i="$idle" -v p="$peak" -v l="$later" -v s="$seconds" \
  'BEGIN { printf "peak - idle: %+.1f MB (goal <= +20 MB); %d s later - idle: %+.1f %% (goal within 10 %%)\n", p - i, s, 100 * (l - i) / i }'
kill "$pid"
wait "$pid" 2>/dev/null || true
INNER
xvfb-run -a -s "-screen 0 1440x900x24" dbus-run-session -- bash "$world/run.sh" "$app" "$world" "$port" "$seconds" "$mode" 2>/dev/null
