#!/usr/bin/env python3
"""Watches a running program's main thread and logs each wait of 8 ms or more outside
its event loop's poll: tools/measure/main-waits.py PID OUT

Reads the thread's state and system call from /proc some thousand times a second.
For a wait that reaches 8 ms it writes, once: for a futex, the mapping that holds
the lock (the dynamic loader's, a library's data, a stack); every thread's state and
system call then; and the stacks of all threads (eu-stack, which holds the program
while it reads them: what follows is no longer the program's own time). When the
wait ends, a line with its length as the watcher saw it. Ends with the program."""
import os
import subprocess
import sys
import time

LONG = 0.008
POLLS = {'7', '271'}  # poll, ppoll: the event loop at rest

pid = sys.argv[1]
out = open(sys.argv[2], 'w')
main = f'/proc/{pid}/task/{pid}'


def read(path):
    try:
        with open(path) as f:
            return f.read().strip()
    except OSError:
        return None


def state_of(stat):
    return stat[stat.rindex(')') + 2]


def lock_mapping(call):
    fields = call.split(' ')
    if fields[0] != '202':  # futex
        return None
    address = int(fields[1], 16)
    for line in open(f'/proc/{pid}/maps'):
        start, end = (int(x, 16) for x in line.split(' ')[0].split('-'))
        if start <= address < end:
            return f'{line.split()[-1] if len(line.split()) > 5 else "[anonymous]"} +{address - start:#x}'
    return None


began = time.monotonic()
waiting = None  # (state, system call) of the wait under way
since = 0.0
told = False
while True:
    stat = read(main + '/stat')
    if stat is None:
        break
    call = read(main + '/syscall') or ''
    now = time.monotonic()
    number = call.split(' ')[0]
    state = state_of(stat)
    # Exiting threads read as D with no call: the program's end, not a wait.
    key = (state, call) if state in 'SD' and number not in POLLS and number not in ('running', '-1') else None
    if key != waiting:
        if waiting is not None and now - since >= LONG:
            out.write(f'{since - began:9.3f} s: waited {1000 * (now - since):.1f} ms in system call {waiting[1]}\n')
            out.flush()
        waiting, since, told = key, now, False
    elif waiting is not None and not told and now - since >= LONG:
        told = True
        out.write(f'{since - began:9.3f} s: WAIT of {LONG * 1000:.0f} ms or more in system call {waiting[1]}\n')
        mapping = lock_mapping(waiting[1])
        if mapping:
            out.write(f'    the lock is in {mapping}\n')
        for task in sorted(os.listdir(f'/proc/{pid}/task'), key=int):
            tstat = read(f'/proc/{pid}/task/{task}/stat') or ')  '
            name = tstat[tstat.find('(') + 1:tstat.rfind(')')]
            out.write(f'    thread {task} {name}: {state_of(tstat)}, {read(f"/proc/{pid}/task/{task}/syscall")}\n')
        stacks = subprocess.run(['eu-stack', '-p', pid], capture_output=True, text=True).stdout
        out.write(stacks + '\n')
        out.flush()
    time.sleep(0.0003)
