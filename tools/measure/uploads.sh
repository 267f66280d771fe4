#!/usr/bin/env bash
# What the X server is given to copy as windows show: tools/measure/uploads.sh
# Runs Mivaro as a new user under its own Xvfb and private session bus, its X
# connection through xtrace (which logs every request with the time it passed),
# switches the radio on, then opens full screen, closes it, and opens Settings on
# General, each 4 s apart once the windows made ahead are made. For the 1.5 s after
# each signal it counts the image uploads to windows (PutImage, shared memory or not): how many
# covered a whole window, and the pixels' bytes in all (4 a pixel). The X server
# copies all of it, and a round trip of the main thread waits until it has. And the
# round trips from the signal to the first whole-window upload (the requests answered
# by a reply): each is a wait for the server, longer the busier the machine. Counts,
# so the machine's load does not change them. MIVARO_BIN runs another build.
# Needs xtrace (the package of that name).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
app=$(realpath -m "${MIVARO_BIN:-$root/build/src/mivaro}")
for program in "$app" xtrace xvfb-run dbus-send; do
  command -v "$program" > /dev/null || { echo "uploads.sh: $program is missing" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/run.sh" <<INNER
mkdir -p "$work/config" && printf 'XDG_MUSIC_DIR="%s"\n' "$work/config/Music" > "$work/config/user-dirs.dirs"  # a music folder of its own, never the developer's
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "\$XDG_RUNTIME_DIR" && chmod 700 "\$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb
# xtrace stands in as the first free display above the server's own.
n=\$(( \${DISPLAY#:} + 1 ))
while [ -e "/tmp/.X11-unix/X\$n" ]; do n=\$(( n + 1 )); done
fake=":\$n"
xtrace -c -D "\$fake" --monotonic-timestamps -o "$work/xtrace" &
trace=\$!
sleep 1
DISPLAY="\$fake" "$app" > /dev/null 2>&1 &
app=\$!
mark() { echo "\$1 \$(python3 -c 'import time; print(time.monotonic())')" >> "$work/marks"; }
signal() { dbus-send --session --type=signal / "com.tolvanhurst.mivaro.\$1" \${2:+"\$2"} || true; }
sleep 12
signal play
sleep 3
mark "full screen opening"; signal fullScreen; sleep 4
mark "full screen closing"; signal fullScreen; sleep 4
mark "settings opening on General"; signal settings string:general; sleep 4
kill \$app; wait \$app || true
kill \$trace; wait \$trace 2>/dev/null || true
INNER
xvfb-run -a -s "-screen 0 1440x900x24" dbus-run-session -- bash "$work/run.sh" 2>/dev/null
python3 - "$work/marks" "$work/xtrace" <<'PY'
import re, sys
marks = [(line.rsplit(" ", 1)[0], float(line.rsplit(" ", 1)[1])) for line in open(sys.argv[1])]
counts = {name: [0, 0] for name, _ in marks}
first_whole = {}  # the time of each mark's first whole-window upload
replies = []  # the times of the replies, in order
image = re.compile(r"^(\d+\.\d+) .*PutImage .*?drawable=(0x[0-9a-f]+) .*?(?:total-width=(\d+) total-height=(\d+) "
                   r".*?src-width=(\d+) src-height=(\d+)|width=(\d+) height=(\d+))")
windows = set()  # uploads to pixmaps (a cursor's picture) are left out
reply = re.compile(r"^(\d+\.\d+) \d+:>:[0-9a-f]+:\d+: Reply to ")
for line in open(sys.argv[2], errors="replace"):
    if "CreateWindow" in line and (made := re.search(r"CreateWindow .*?window=(0x[0-9a-f]+)", line)):
        windows.add(made.group(1))
    if answered := reply.match(line):
        replies.append(float(answered.group(1)))
    found = image.match(line)
    if not found or found.group(2) not in windows:
        continue
    at = float(found.group(1))
    for name, start in marks:
        if start <= at < start + 1.5:
            if found.group(3):  # shared memory: the part of the image given
                total, part = (int(found.group(3)), int(found.group(4))), (int(found.group(5)), int(found.group(6)))
            else:
                part = total = (int(found.group(7)), int(found.group(8)))
            counts[name][0] += part == total
            counts[name][1] += part[0] * part[1] * 4
            if part == total:
                first_whole.setdefault(name, at)
for name, (whole, size) in counts.items():
    print(f"{name}: {whole} whole-window uploads, {size / 1e6:.1f} MB uploaded in 1.5 s")
for name, start in marks:
    if name in first_whole:
        trips = sum(start <= at < first_whole[name] for at in replies)
        print(f"{name}: {trips} round trips before its first whole-window upload")
PY
