#!/usr/bin/env bash
# Where the launch's main thread waits, step by step, up to the panel's first frame:
#   tools/measure/launch-waits.sh [runs]
# Each run is one start of build/src/mivaro (MIVARO_BIN another build) as a new user
# under its own Xvfb and session bus, as tools/measure/startup.sh starts it, traced
# system-wide with perf (sched_switch, and the main thread's writes, which place
# its "launch: <step>" lines in the trace). For each step it prints the wall time
# and the main thread's time in it: running, sleeping (waiting for another thread,
# the X server, the bus) and preempted (runnable, waiting for a core: load, not
# code); and the QML loader thread's sleeps of 0.3 ms or more, with the step each
# began in: a loader asleep while the main thread runs is waiting for the main
# thread to answer (a module's start on the engine) or for work to be given.
# MIVARO_WAIT_STACKS=1 also records the main thread's sleeps with their call stacks
# (a second perf on the process, DWARF unwinding) and prints each sleep of 0.3 ms or
# more under its step: what the thread waited in. Needs perf and root (or
# perf_event_paranoid -1), a build (scripts/build.sh) and xvfb.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
runs=${1:-1}
app=${MIVARO_BIN:-$root/build/src/mivaro}
[ -x "$app" ] || { echo "no build at $app" >&2; exit 1; }
command -v perf >/dev/null || { echo "launch-waits.sh: needs perf" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Inside the X server and session bus: starts the program under perf, ends it
# shortly after its first frame.
cat > "$work/one.sh" <<'INNER'
app=$1 work=$2
export MIVARO_DEBUG=1 QT_QPA_PLATFORM=xcb
run=("$app")
[ -n "${MIVARO_WAIT_STACKS:-}" ] && run=(perf record -q -e sched:sched_switch --call-graph dwarf,32768 -o "$work/stacks.data" -- "$app")
perf record -q -a -e sched:sched_switch -e syscalls:sys_enter_write -o "$work/sched.data" -- "${run[@]}" \
    > "$work/log" 2> "$work/perf.err" &
pid=$!
# The program: perf's child, or the child of the perf on the process. Other
# programs named mivaro may run on the machine: the trace is told this one's.
program=
for _ in $(seq 1 1200); do
    if [ -z "$program" ]; then
        children=$(pgrep -d, -P "$pid" || true)
        [ -n "$children" ] && program=$(pgrep -x mivaro -P "$pid,$children" || true)
    fi
    grep -q "panel: first frame" "$work/log" 2>/dev/null && break
    sleep 0.05
done
echo "$program" > "$work/pid"
sleep 0.3
[ -n "$program" ] && kill -TERM "$program"
wait "$pid" || true
INNER

cat > "$work/waits.py" <<'INNER'
import bisect, collections, re, statistics, sys

sched, log_path, main = sys.argv[1], sys.argv[2], int(sys.argv[3])
stacks_path = sys.argv[4] if len(sys.argv) > 4 else None
log = [line for line in open(log_path) if line.strip()]
head = re.compile(r"\s*(.+?)\s+(\d+)\s+(?:\[\d+\]\s+)?([\d.]+):\s+(\S+):\s*(.*)")
switch = re.compile(r"prev_comm=(.*?) prev_pid=(\d+) .*prev_state=(\S+) ==> next_comm=(.*?) next_pid=(\d+)")
events = []
for line in open(sched):
    m = head.match(line)
    if m:
        events.append((m[1], int(m[2]), float(m[3]), m[4], m[5]))
stdout_write = lambda e: e[3].endswith("sys_enter_write") and "fd: 0x00000001," in e[4]
# The loader thread is the program's thread of that name: thread ids come after the
# program's own, and close to it.
loaders = {int(m[2]) for e in events if (m := switch.search(e[4])) and m[1] == "QQmlThread" and 0 < int(m[2]) - main < 1000}

# The main thread's sleeps with their stacks, keyed by the moment it switched out.
stacks = {}
if stacks_path:
    current = None
    for line in open(stacks_path):
        if not line.strip():
            current = None
            continue
        m = head.match(line)
        if m and not line.startswith("\t"):
            s = switch.search(m[5]) if m[4] == "sched:sched_switch" else None
            current = None
            if s and int(s[2]) == main and s[3][0] in "SD":
                current = stacks.setdefault(float(m[3]), [])
            continue
        if current is not None and "kernel.kallsyms" not in line:
            frame = re.sub(r"^\s*\S+\s+", "", line).rsplit(" (", 1)[0].strip()
            if frame and not frame.startswith(("__futex", "__pthread", "___pthread", "futex", "syscall", "__GI", "lll_")):
                current.append(frame)

# The two perf sessions stamp the same switch a few microseconds apart: a sleep takes
# the stack of the other session's switch nearest to it, once that offset is known.
stack_times = sorted(stacks)
def nearest(t):
    i = bisect.bisect_left(stack_times, t)
    return min(stack_times[max(i - 1, 0):i + 1], key=lambda k: abs(k - t), default=None)
outs = [e[2] for e in events if (s := switch.search(e[4])) and int(s[2]) == main and s[3][0] in "SD"]
shift = statistics.median([nearest(t) - t for t in outs[:200]]) if stack_times and outs else 0
def stack_of(t):
    k = nearest(t + shift)
    return stacks[k] if k is not None and abs(k - t - shift) < 0.0001 else []

steps, spans = [], collections.defaultdict(list)
state, since, t0, written = "running", None, None, 0
acc = collections.Counter()
off = {}
for comm, tid, t, event, text in events:
    if tid == main and stdout_write((comm, tid, t, event, text)):
        if since is not None:
            acc[state] += t - since
        since = t
        if t0 is None:
            t0 = t
        if written < len(log):
            m = re.search(r"launch: (\S+) at [\d.]+ ms \(\+([\d.]+)\)", log[written])
            if m:
                steps.append((m[1], float(m[2]), dict(acc)))
                acc = collections.Counter()
            if "panel: first frame" in log[written]:
                break
        written += 1
        continue
    if t0 is None or not event.endswith("sched_switch"):
        continue
    s = switch.search(text)
    prev, prev_state, nxt = int(s[2]), s[3], int(s[5])
    if prev == main:
        acc[state] += t - since
        state, since = ("sleeping" if prev_state[0] in "SD" else "preempted"), t
        off[main] = (t, prev_state)
    elif nxt == main:
        acc[state] += t - since
        out, out_state = off.pop(main, (None, None))
        if out is not None and out_state[0] in "SD" and t - out >= 0.0003:
            spans[len(steps)].append(("main", t - out, stack_of(out)))
        state, since = "running", t
    if prev in loaders:
        off[prev] = (t, prev_state)
    elif nxt in loaders and nxt in off:
        out, out_state = off.pop(nxt)
        if out_state[0] in "SD" and t - out >= 0.0003:
            spans[len(steps)].append(("loader", t - out, []))

print("%-20s%9s%9s%10s%11s   %s" % ("step", "wall ms", "running", "sleeping", "preempted", "loader asleep"))
for i, (name, wall, times) in enumerate(steps):
    asleep = sum(d for who, d, _ in spans[i] if who == "loader") * 1000
    print("%-20s%9.1f%9.1f%10.1f%11.1f   %s" % (name, wall, times.get("running", 0) * 1000, times.get("sleeping", 0) * 1000,
                                            times.get("preempted", 0) * 1000, "%.1f" % asleep if asleep else ""))
    if stacks_path:
        for who, d, frames in spans[i]:
            if who == "main":
                print("    slept %5.1f ms in %s" % (d * 1000, " < ".join(frames[:10]) or "?"))
INNER

for ((i = 1; i <= runs; i++)); do
    home="$work/home$i"
    mkdir -p "$home/config" "$home/data" "$home/cache" "$home/runtime"
    chmod 700 "$home/runtime"
    rm -f "$work/log" "$work/sched.data" "$work/stacks.data"
    mkdir -p "$home/config" && printf 'XDG_MUSIC_DIR="%s"\n' "$home/config/Music" > "$home/config/user-dirs.dirs"  # a music folder of its own, never the developer's
    XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
        XDG_RUNTIME_DIR="$home/runtime" \
        xvfb-run -a -s "-screen 0 1440x900x24" dbus-run-session -- bash "$work/one.sh" "$app" "$work" \
        2> >(grep -v "Failed to set fd limit" >&2)
    perf script -i "$work/sched.data" 2>/dev/null > "$work/sched.txt"
    extra=()
    if [ -f "$work/stacks.data" ]; then
        perf script -i "$work/stacks.data" -F comm,tid,time,event,trace,ip,sym,dso 2>/dev/null > "$work/stacks.txt"
        extra=("$work/stacks.txt")
    fi
    echo "run $i (load average $(cut -d' ' -f1-3 /proc/loadavg)):"
    [ -s "$work/pid" ] || { echo "launch-waits.sh: the program did not start" >&2; exit 1; }
    python3 "$work/waits.py" "$work/sched.txt" "$work/log" "$(cat "$work/pid")" "${extra[@]}"
done
