"""A web server that answers every request with 500 MB, for the web-answers scripts:
serve.py chunked|length|trickle [gate] [log]. Chunked without a length, with a
Content-Length, or a byte every 10 ms. Prints its port. With a gate (a path), each
answer waits until that file exists, so that a program's requests can be let go at
once; with a log (a path), a line "start" or "end" is added as each answer begins
and ends (the client closed, or all was sent)."""
import http.server, os, socketserver, sys, threading, time

mode = sys.argv[1]
gate = sys.argv[2] if len(sys.argv) > 2 and sys.argv[2] else None
log = sys.argv[3] if len(sys.argv) > 3 else None
total = 500 * 1024 * 1024
piece = b"x" * 65536
lock = threading.Lock()


def note(line):
    if log:
        with lock, open(log, "a") as out:
            out.write(line + "\n")


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        note("asked")
        while gate and not os.path.exists(gate):
            time.sleep(0.05)
        note("start")
        try:
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            if mode == "length":
                self.send_header("Content-Length", str(total))
            else:
                self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            sent = 0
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
        finally:
            note("end")


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


server = Server(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
