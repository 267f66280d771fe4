#!/usr/bin/env python3
"""The first tune of a new user's first start, as a listener asks for it;
tools/measure/stalls.sh runs it inside its own X server and session bus:
first-tune.py APP CTL PLAY_AT WATCH TRACE

Starts APP (the demo library unless MIVARO_MUSIC_LIBRARY names one) with the stall
probe tracing every stall of 4 ms or more, sends `CTL play` PLAY_AT seconds after the
start and watches WATCH seconds more. Each line of the trace is written to TRACE with
the seconds since the start before it. Prints one line:
  <longest> <running> <own> <at> <most running> <cpu> <on air at> <warm-up longest> <running> <at>
the tune's longest main-thread stall that ended in the watch (ms; 0 for none of 4 ms or more), the main thread's
own run in it (ms), its own part (less the waits for a core and the late wake-ups,
ms), when it ended (s since the start), the most the thread ran in any of the tune's
stalls (ms), the main thread's CPU time over the watch (ms), when the song went on
air (s), and apart the longest stall of the windows made ahead in the watch ("-" for
none): from "warm-up: <step> begun" to its "made", and the stall traced right after,
the warm-up's, not the tune's (it starts 3 s after the first frame, whatever plays).
Prints "no figure: <why>" when no song went on air in the watch: a figure without
the song playing measures another state."""
import os
import re
import subprocess
import sys
import threading
import time

app, ctl, play_at, watch, trace_path = sys.argv[1], sys.argv[2], float(sys.argv[3]), float(sys.argv[4]), sys.argv[5]

env = dict(os.environ, QT_QPA_PLATFORM="xcb", MIVARO_DEBUG="1", MIVARO_STALL_PROBE="1", MIVARO_STALL_TRACE_MS="4")
start = time.monotonic()
proc = subprocess.Popen([app], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env, text=True, errors="replace")
lines = []  # (seconds since the start, line)


def read():
    for line in proc.stdout:
        lines.append((time.monotonic() - start, line.rstrip("\n")))


reader = threading.Thread(target=read, daemon=True)
reader.start()


def main_cpu_ms():
    """The main thread's utime + stime, in ms (its schedstat: nanoseconds)."""
    with open(f"/proc/{proc.pid}/task/{proc.pid}/schedstat") as stat:
        return int(stat.read().split()[0]) / 1e6


time.sleep(max(0.0, play_at - (time.monotonic() - start)))
sent = time.monotonic() - start
cpu_before = main_cpu_ms()
asked = subprocess.run([ctl, "play"], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, timeout=30)
time.sleep(max(0.0, sent + watch - (time.monotonic() - start)))
cpu = main_cpu_ms() - cpu_before
proc.terminate()
try:
    proc.wait(10)
except subprocess.TimeoutExpired:
    proc.kill()
reader.join(5)

with open(trace_path, "w") as trace:
    trace.write(f"{sent:8.3f} (play sent)\n")
    for at, line in lines:
        trace.write(f"{at:8.3f} {line}\n")

if asked.returncode != 0:
    sys.exit(print(f"no figure: {ctl} play answered {asked.returncode}: {asked.stderr.strip()}") or 0)
on_air = next((at for at, line in lines if at >= sent and " on air: " in line), None)
if on_air is None:
    sys.exit(print(f"no figure: no song on air within {watch:.1f} s of the play") or 0)

stall = re.compile(r" stall: ([0-9.]+) ms, running ([0-9.]+) ms of it, waiting for a core ([0-9.]+) ms, woken ([0-9.]+) ms late")
warming = made = False
longest = {}  # phase: (ms, running, own, at)
most_running = 0.0  # the most the thread ran in one of the tune's stalls
for at, line in lines:
    if re.search(r" warm-up: .* begun", line):
        warming = True
    if re.search(r" warm-up: .* made", line):
        warming, made = False, True
        continue
    found = stall.search(line)
    if not found:
        made = False
        continue
    # A step is told made at the end of its last turn, whose stall is traced after it.
    phase = "warm-up" if warming or made else "tune"
    made = False
    if not sent <= at <= sent + watch:
        continue
    ms, running, core, late = (float(v) for v in found.groups())
    if phase == "tune":
        most_running = max(most_running, running)
    if phase not in longest or ms > longest[phase][0]:
        longest[phase] = (ms, running, max(0.0, ms - core - late), at)
tune = longest.get("tune", (0.0, 0.0, 0.0, sent))
warm = longest.get("warm-up")
print(f"{tune[0]:.1f} {tune[1]:.1f} {tune[2]:.1f} {tune[3]:.2f} {most_running:.1f} {cpu:.1f} {on_air:.2f} "
      + (f"{warm[0]:.1f} {warm[1]:.1f} {warm[3]:.2f}" if warm else "- - -"))
