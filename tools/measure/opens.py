#!/usr/bin/env python3
"""Full screen and the settings window as a listener opens them; tools/measure/opens.sh
runs it inside its own X server and session bus: opens.py APP SECONDS.

A new user with four corner widgets placed, in four runs of Mivaro. The first,
with MIVARO_STALL_PROBE and the trace: with the radio on, full screen is opened
by the `fullScreen` control signal (the time to its first frame, the longest
main-thread stall while it opens) and closed (the longest stall); then the
settings window on its Stats page (`settings "stats"`): the time to its first
paint and the longest stall. The second, also probed: the settings window on
the page it is made ahead on (`settings "general"`), once the windows are made
ahead: its showing alone. The third, also probed: full screen opened with the
radio on once the windows are made ahead (the first run's opening, soon after the
launch, may come while they are still being made), so what making it ahead spares
an opening. A stall is the longest the main thread kept the 4 ms tick of the probe
waiting, over the 5 s report that follows the signal; each
signal is sent just after a report. Beside each stall, the busiest stretch of that
report: the most the main thread itself ran between two ticks, which a loaded
machine does not lengthen (a stall is also the time the thread waited for a core). The fourth run, without the probe
(its ticks cost CPU of their own) nor the item tree (its writes too): full screen open
for MIVARO_CPU_WINDOWS (default 5) windows of SECONDS with the radio on, each with the
song changes in it (the trace's "handoff fired"), then the median and the worst of the
windows with a song change and of those without; then one with the radio off (Mivaro's
CPU in per cent of a core, from /proc/<pid>/stat). Prints one line per figure.

The four widgets are seeded in the settings file; each run with the item tree
(MIVARO_ITEM_TREE) reads there that full screen shows all four, and ends with no
figure when it does not: a figure of full screen without them measures another state.

opens.py APP SECONDS RUNS measures the full-screen opening alone, as the first run
does, in RUNS runs of Mivaro (a new user each): each run's figures, whether the
window was made ahead before the signal, then the median and the worst of each: one
run's stall says little on a machine whose load comes and goes.

opens.py APP 0 RUNS work counts the opening's own work instead, in RUNS runs without
the probe (once the window is made ahead): over the 0.6 s after the signal, the CPU
time of the main thread and of the other threads (from each thread's schedstat, in
nanoseconds, not clock ticks) and the main thread's voluntary switches (each a wait:
for Qt's painting threads, the X server, a timer; the fade's frames and timers are
the same in every run). CPU time, not wall time, so the machine's load changes it far
less than a stall (tools/measure/opening-instructions.sh counts instructions)."""
import json
import os
import queue
import subprocess
import sys
import threading
import time

app, seconds = sys.argv[1], float(sys.argv[2])
runs = int(sys.argv[3]) if len(sys.argv) > 3 else 0
counts_work = len(sys.argv) > 4 and sys.argv[4] == "work"
rest_only = len(sys.argv) > 4 and sys.argv[4] == "rest"  # only full screen's CPU windows
windows = int(os.environ.get("MIVARO_CPU_WINDOWS", "5"))  # full screen's CPU windows with the radio on
home = os.environ["XDG_CONFIG_HOME"]
os.makedirs(os.path.join(home, "Mivaro"), exist_ok=True)
with open(os.path.join(home, "Mivaro", "com.tolvanhurst.mivaro.json"), "w") as f:
    # The settings file's format: src/platform/files/Defaults.cpp (a dictionary is
    # {"dictionary": {...}}: a plain object reads as no widgets); the corners:
    # src/presenters/fullscreen/widgets/CornerWidgets.cpp.
    json.dump({"swipeLearned": True, "fsWidgets": {"dictionary": {
        "topLeading": "clock", "topTrailing": "upNext", "bottomLeading": "playingOn", "bottomTrailing": "stats"}}}, f)
# Full screen's item tree (MIVARO_ITEM_TREE), written shortly after its frames: where the
# script reads that the four widgets are on show. Not in the CPU run: writing it costs CPU.
item_tree = os.path.join(home, "items.txt")

proc = None
lines = queue.Queue()


made_ahead = threading.Event()  # full screen's window made ahead, in the running program


def read(stream, kind):
    for line in stream:
        if "warm-up: fullScreen made" in line:
            made_ahead.set()
        lines.put((time.monotonic(), kind, line.rstrip("\n")))


def start(probed, tree=True):
    """Starts Mivaro (the trace always; the stall probe when probed; full screen's item tree when tree)
    and waits for its first frame."""
    global proc, lines
    lines = queue.Queue()
    made_ahead.clear()
    env = dict(os.environ, MIVARO_DEBUG="1", QT_QPA_PLATFORM="xcb")
    if probed:
        env["MIVARO_STALL_PROBE"] = "1"
    if os.path.exists(item_tree):
        os.remove(item_tree)
    if tree:
        env["MIVARO_ITEM_TREE"] = item_tree
    proc = subprocess.Popen([app], stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env, text=True)
    for stream, kind in ((proc.stdout, "out"), (proc.stderr, "err")):
        threading.Thread(target=read, args=(stream, kind), daemon=True).start()
    if wait_for("panel: first frame") is None:
        sys.exit("no first frame")
    time.sleep(3)  # the library's arrival settles


def widgets_on_show():
    """The corners whose widget full screen's item tree shows (drawn, not faded out)."""
    try:
        with open(item_tree) as f:
            rows = [line.split() for line in f]
    except OSError:
        return set()
    return {row[0].split("/")[-2] for row in rows
            if len(row) == 7 and row[0].endswith("/widget") and "/corner-" in "/" + row[0]
            and float(row[3]) > 0 and float(row[4]) > 0 and float(row[5]) > 0}


def require_widgets(what, limit=10.0):
    """Ends the script, with no figure, unless full screen shows the four seeded widgets within limit s:
    a figure of full screen with fewer measures another state."""
    end = time.monotonic() + limit
    while len(shown := widgets_on_show()) < 4 and time.monotonic() < end:
        time.sleep(0.2)
    if len(shown) < 4:
        stop()
        sys.exit(f"{what}: full screen shows {len(shown)} of the four widgets "
                 f"({', '.join(sorted(shown)) or 'none'} in its item tree): no figure")


def stop():
    proc.terminate()
    try:
        proc.wait(10)
    except subprocess.TimeoutExpired:
        proc.kill()


def wait_for(text, limit=60.0):
    """The monotonic time the line containing text arrived; None after limit."""
    end = time.monotonic() + limit
    while True:
        try:
            at, _, line = lines.get(timeout=max(0.0, end - time.monotonic()))
        except queue.Empty:
            return None
        if text in line:
            return at


def stall_report():
    """Waits for the next stall report: (its time, the longest stall in ms, the busiest stretch in ms,
    the longest own stall in ms: a stall less the thread's waits for a core and late wake-ups, which
    are the machine's; an older build tells no own part, and the whole stall stands for it)."""
    while True:
        at, kind, line = lines.get(timeout=30)
        if kind == "err" and "stall probe: longest" in line:
            longest = float(line.split("longest")[1].split()[0])
            own = float(line.split("longest own")[1].split()[0]) if "longest own" in line else longest
            return at, longest, float(line.split("busiest")[1].split()[0]), own


def signal(name, *arguments):
    subprocess.run(["dbus-send", "--session", "--type=signal", "/", "com.tolvanhurst.mivaro." + name, *arguments],
                   check=False)


def cpu(window):
    hz = os.sysconf("SC_CLK_TCK")

    def ticks():
        with open(f"/proc/{proc.pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])

    before, start = ticks(), time.monotonic()
    time.sleep(window)
    return 100.0 * (ticks() - before) / hz / (time.monotonic() - start)


def fresh_lines():
    """The lines that came since the last call, taken off the queue."""
    taken = []
    while True:
        try:
            taken.append(lines.get_nowait())
        except queue.Empty:
            return taken


def fresh_stall_report():
    """Waits for a stall report that comes after the call. A report already queued came
    while the script slept: a signal sent on it lands anywhere in the report's cycle, and
    the spread's openings (6 s after the first frame) met the trace's own line of the tray's
    placement, due 6 s after the launch: a round trip to the X server that only
    MIVARO_DEBUG makes, which waited behind the server's copy of the opening's frame."""
    while True:
        try:
            lines.get_nowait()
        except queue.Empty:
            break
    return stall_report()


def opened(name, frame_text, *arguments):
    """Sends the signal just after a stall report: (ms to the frame line, longest stall ms, busiest stretch ms,
    longest own stall ms)."""
    fresh_stall_report()
    sent = time.monotonic()
    signal(name, *arguments)
    framed = wait_for(frame_text, 30) if frame_text else None
    _, stall, busiest, own = stall_report()
    return (None if framed is None else (framed - sent) * 1000), stall, busiest, own


def show(figure, value, unit):
    print(f"{figure}: " + ("none" if value is None else f"{value:.1f} {unit}"), flush=True)


def median(values):
    ordered = sorted(values)
    middle = len(ordered) // 2
    return ordered[middle] if len(ordered) % 2 else (ordered[middle - 1] + ordered[middle]) / 2


def spread():
    """The full-screen opening of the first run below, in `runs` runs of Mivaro."""
    figures = {"signal to first frame": [], "longest stall while opening": [], "busiest stretch while opening": [],
               "longest own stall while opening": []}
    for run in range(1, runs + 1):
        start(probed=True)
        signal("play")
        time.sleep(3)
        ahead = made_ahead.is_set()
        ms, stall, busiest, own = opened("fullScreen", "full screen: first frame")
        require_widgets(f"run {run}")
        stop()
        for name, value in zip(figures, (ms, stall, busiest, own)):
            if value is not None:
                figures[name].append(value)
        print(f"run {run}: " + ", ".join(f"{name} {'none' if value is None else f'{value:.1f} ms'}"
                                         for name, value in zip(figures, (ms, stall, busiest, own)))
              + ("" if ahead else " (the window was not made ahead yet)"), flush=True)
    for name, values in figures.items():
        if values:
            print(f"full screen: {name}: median {median(values):.1f} ms, worst {max(values):.1f} ms "
                  f"of {len(values)} runs", flush=True)


def threads_work():
    """(main thread's CPU ns, other threads' CPU ns, main thread's voluntary switches)."""
    main = other = 0
    for task in os.listdir(f"/proc/{proc.pid}/task"):
        try:
            with open(f"/proc/{proc.pid}/task/{task}/schedstat") as f:
                ran = int(f.read().split()[0])
        except OSError:
            continue  # a thread that ended meanwhile
        if int(task) == proc.pid:
            main = ran
        else:
            other += ran
    with open(f"/proc/{proc.pid}/status") as f:
        switches = next(int(line.split()[1]) for line in f if line.startswith("voluntary_ctxt_switches"))
    return main, other, switches


def work():
    """The full-screen opening's work, in `runs` runs of Mivaro without the probe."""
    figures = {"main thread's CPU": [], "other threads' CPU": [], "main thread's waits": []}
    for run in range(1, runs + 1):
        start(probed=False)
        signal("play")
        if not made_ahead.wait(20):
            sys.exit("full screen was not made ahead")
        time.sleep(2)
        before = threads_work()
        signal("fullScreen")
        time.sleep(0.6)
        after = threads_work()
        require_widgets(f"run {run}")
        stop()
        main, other, waits = ((a - b) for a, b in zip(after, before))
        for name, value in zip(figures, (main / 1e6, other / 1e6, waits)):
            figures[name].append(value)
        print(f"run {run}: main thread's CPU {main / 1e6:.1f} ms, other threads' CPU {other / 1e6:.1f} ms, "
              f"main thread's waits {waits}", flush=True)
    for name, values in figures.items():
        unit = "" if "waits" in name else " ms"
        print(f"full screen opening, 0.6 s: {name}: median {median(values):.1f}{unit}, worst {max(values):.1f}{unit} "
              f"of {len(values)} runs", flush=True)



def at_rest():
    start(probed=False, tree=False)
    signal("play")
    time.sleep(3)
    fresh_lines()
    signal("fullScreen")
    if wait_for("full screen: first frame", 30) is None:
        sys.exit("full screen, radio on: full screen drew no frame: no figure")
    time.sleep(4)
    on = []
    for window in range(1, windows + 1):
        fresh_lines()
        percent = cpu(seconds)
        changes = sum(1 for _, _, line in fresh_lines() if "handoff fired" in line)
        on.append((percent, changes))
        show(f"full screen, radio on, four widgets: window {window} of {seconds:.0f} s"
             f"{f', {changes} song change(s)' if changes else ''}: CPU", percent, "% of a core")
    for label, chosen in (("with a song change", [p for p, c in on if c]), ("without", [p for p, c in on if not c])):
        if chosen:
            print(f"full screen, radio on, four widgets, windows {label}: median {median(chosen):.2f} %, "
                  f"worst {max(chosen):.2f} % of {len(chosen)}", flush=True)
    signal("stop")
    time.sleep(4)
    show("full screen, radio off: CPU", cpu(seconds), "% of a core")


try:
    if counts_work:
        work()
        sys.exit(0)
    if rest_only:
        at_rest()
        sys.exit(0)
    if runs:
        spread()
        sys.exit(0)
    start(probed=True)
    signal("play")
    time.sleep(3)
    ms, stall, busiest, own = opened("fullScreen", "full screen: first frame")
    require_widgets("full screen")
    show("full screen: signal to first frame", ms, "ms")
    show("full screen: longest stall while opening", stall, "ms")
    show("full screen: busiest stretch while opening", busiest, "ms")
    show("full screen: longest own stall while opening", own, "ms")
    time.sleep(2)
    _, stall, busiest, own = opened("fullScreen", None)
    show("full screen: longest stall while closing", stall, "ms")
    show("full screen: busiest stretch while closing", busiest, "ms")
    show("full screen: longest own stall while closing", own, "ms")
    time.sleep(2)
    ms, stall, busiest, own = opened("settings", "settings: first frame", "string:stats")
    show("settings on Stats: signal to first frame", ms, "ms")
    show("settings on Stats: longest stall while opening", stall, "ms")
    show("settings on Stats: busiest stretch while opening", busiest, "ms")
    show("settings on Stats: longest own stall while opening", own, "ms")
    stop()

    start(probed=True)
    time.sleep(10)  # the windows made ahead are made
    ms, stall, busiest, own = opened("settings", "settings: first frame", "string:general")
    show("settings on General: signal to first frame", ms, "ms")
    show("settings on General: longest stall while opening", stall, "ms")
    show("settings on General: busiest stretch while opening", busiest, "ms")
    show("settings on General: longest own stall while opening", own, "ms")
    stop()

    start(probed=True)
    signal("play")
    time.sleep(10)  # the windows made ahead are made
    ms, stall, busiest, own = opened("fullScreen", "full screen: first frame")
    require_widgets("full screen made ahead")
    show("full screen made ahead: signal to first frame", ms, "ms")
    show("full screen made ahead: longest stall while opening", stall, "ms")
    show("full screen made ahead: busiest stretch while opening", busiest, "ms")
    show("full screen made ahead: longest own stall while opening", own, "ms")
    stop()

    at_rest()
finally:
    if proc and proc.poll() is None:
        stop()
