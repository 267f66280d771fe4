#!/usr/bin/env bash
# moc's processor time over one target's files, as AUTOMOC runs it, with the
# compiler's own include folders (as CMake hands them) and without (as
# build/moc-launcher.sh runs it), and whether the generated code differs:
#   tools/measure/moc.sh [target]   (default mivaro_presenters)
# MIVARO_BUILD_DIR: a configured build (default build/). Prints
#   moc, TARGET, N files: A CPU-s with the compiler's folders, B without; differing: D
# user and system seconds of every moc run, one at a time.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${MIVARO_BUILD_DIR:-$root/build}")
target=${1:-mivaro_presenters}
info=$(find "$build" -path "*/CMakeFiles/${target}_autogen.dir/AutogenInfo.json" | head -1)
[ -n "$info" ] || { echo "moc.sh: no AutogenInfo.json of $target under $build; configure it first" >&2; exit 1; }
python3 - "$info" "$target" <<'PY'
import json, os, subprocess, sys, tempfile, re
info, target = sys.argv[1:3]
d = json.load(open(info))
# The compiler's own folders: those CMake appends after the target's own.
cc = subprocess.run(['c++', '-xc++', '-E', '-v', '/dev/null'], capture_output=True, text=True).stderr
implicit = set()
inside = False
for line in cc.splitlines():
    if line.startswith('#include <...> search starts here:'): inside = True; continue
    if line.startswith('End of search list.'): break
    if inside: implicit.add(os.path.realpath(line.strip()))
moc = d['QT_MOC_EXECUTABLE']
# The launcher runs the real moc, whose path it ends with.
if moc.endswith('moc-launcher.sh'):
    moc = re.search(r'exec "([^"]+)"', open(moc).read()).group(1)
base = [moc] + ['-D' + x for x in d['MOC_DEFINITIONS']]
tail = ['--include', d['MOC_PREDEFS_FILE']] + d['MOC_OPTIONS']
full = ['-I' + x for x in d['MOC_INCLUDES']]
own = ['-I' + x for x in d['MOC_INCLUDES'] if os.path.realpath(x) not in implicit]
files = [f[0] for f in d['HEADERS'] + d.get('SOURCES', [])
         if os.path.exists(f[0]) and re.search(r'\bQ_(OBJECT|GADGET|NAMESPACE)\b', open(f[0], errors='replace').read())]
cpu = [0.0, 0.0]; differing = 0
with tempfile.TemporaryDirectory() as tmp:
    for f in files:
        outs = []
        for i, incs in enumerate((full, own)):
            out = os.path.join(tmp, '%d.cpp' % i)
            before = os.times()
            subprocess.run(base + incs + tail + [f, '-o', out], check=True)
            after = os.times()
            cpu[i] += after.children_user - before.children_user + after.children_system - before.children_system
            text = open(out).read()
            if os.path.exists(out + '.json'): text += open(out + '.json').read()
            outs.append(text)
        differing += outs[0] != outs[1]
print('moc, %s, %d files: %.1f CPU-s with the compiler\'s folders, %.1f without; differing: %d'
      % (target, len(files), cpu[0], cpu[1], differing))
PY
