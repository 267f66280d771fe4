#!/usr/bin/env bash
# Web answers without end: tools/measure/web-answers.sh [chunked|length|trickle] [searches] [seconds]
# (default: chunked, 4 searches, 60 s). A local server answers every request with
# 500 MB: chunked without a length, with a Content-Length, or a byte every 10 ms
# (the deadline ends those). measure_web_answers runs the searches at once through
# Mivaro's artwork search and prints its resident memory idle, at its peak when the
# last search ended, and the given seconds later, each with where the memory lies.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${MIVARO_BUILD_DIR:-$root/build}")
mode=${1:-chunked} searches=${2:-4} seconds=${3:-60}
tool="$build/tools/measure_web_answers"
[ -x "$tool" ] || { echo "web-answers.sh: $tool is missing; build measure_web_answers first" >&2; exit 1; }
world=$(mktemp -d)
server=
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$world"' EXIT

cat > "$world/serve.py" <<'PY'
import http.server, socketserver, sys, time
mode = sys.argv[1]
total = 500 * 1024 * 1024
piece = b"x" * 65536

class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    def log_message(self, *args):
        pass
    def do_GET(self):
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        if mode == "length":
            self.send_header("Content-Length", str(total))
        else:
            self.send_header("Transfer-Encoding", "chunked")
        self.end_headers()
        sent = 0
        try:
            while sent < total:
                if mode == "trickle":
                    self.wfile.write(b"1\r\nx\r\n")
                    self.wfile.flush()
                    time.sleep(0.01)
                    sent += 1
                elif mode == "length":
                    self.wfile.write(piece)
                    sent += len(piece)
                else:
                    self.wfile.write(b"%x\r\n" % len(piece) + piece + b"\r\n")
                    sent += len(piece)
            if mode != "length":
                self.wfile.write(b"0\r\n\r\n")
        except (BrokenPipeError, ConnectionResetError):
            pass

class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True

server = Server(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
PY

python3 "$world/serve.py" "$mode" > "$world/port" &
server=$!
for _ in $(seq 100); do [ -s "$world/port" ] && break; sleep 0.1; done
port=$(cat "$world/port")
export XDG_CONFIG_HOME="$world/config" XDG_DATA_HOME="$world/data" XDG_CACHE_HOME="$world/cache"
echo "$searches searches at once, 500 MB each ($mode):"
"$tool" "http://127.0.0.1:$port/search" "$searches" "$seconds"
