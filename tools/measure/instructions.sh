#!/usr/bin/env bash
# Counts the instructions Mivaro's main thread runs from its start to the panel's
# first frame, which load does not change as it does times: tools/measure/instructions.sh
# Under callgrind (valgrind), as a new user under its own Xvfb and private session
# bus; the main thread's count is dumped as the frame's note comes back to it (before
# ApplicationIcon::release, which only the first frame's handler calls), the other
# threads' when the "panel: first frame" trace line (MIVARO_DEBUG) appears. Prints the
# main thread's count and its largest parts (the loader before main, the font
# configuration, the player's view, the first frame's drawing), the other threads'
# count to the same point and the largest of them (those over a million), then the
# loader's own count in a start that answers --version.
# MIVARO_MUSIC_LIBRARY is passed on; MIVARO_BIN counts another build of the program.
# Needs a build, xvfb and valgrind.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
app=${MIVARO_BIN:-$root/build/src/mivaro}
[ -x "$app" ] || { echo "no build at $app" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "instructions.sh needs valgrind" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/run.sh" <<INNER
mkdir -p "$work/config" && printf 'XDG_MUSIC_DIR="%s"\n' "$work/config/Music" > "$work/config/user-dirs.dirs"  # a music folder of its own, never the developer's
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "\$XDG_RUNTIME_DIR" && chmod 700 "\$XDG_RUNTIME_DIR"
export MIVARO_DEBUG=1 QT_QPA_PLATFORM=xcb
valgrind --tool=callgrind --separate-threads=yes --dump-before='ApplicationIcon::release*' --callgrind-out-file="$work/out.%p" "$app" > "$work/trace" 2> "$work/valgrind" &
app=\$!
for _ in \$(seq 1200); do grep -q "panel: first frame" "$work/trace" && break; sleep 0.5; done
callgrind_control -d \$app > /dev/null
kill \$app
wait \$app || true
INNER
xvfb-run -a -s "-screen 0 1440x900x24" dbus-run-session -- bash "$work/run.sh" 2>/dev/null
grep -q "panel: first frame" "$work/trace" || { echo "no first frame" >&2; exit 1; }
# The first dump holds the main thread (thread 1) alone, to the first frame; the
# second every thread, the others' counts from their start.
main=$(ls "$work"/out.*.1-01 | head -1)
echo "main thread to the first frame: $(sed -n 's/^summary: //p' "$main") instructions"
callgrind_annotate --inclusive=yes "$main" 2>/dev/null > "$work/annotated"
part() {  # label, function as callgrind names it
  local count
  count=$(grep -F "$2" "$work/annotated" | head -1 | awk '{ gsub(",", "", $1); print $1 }' || true)
  printf '  %-34s%14s\n' "$1" "${count:-0}"
}
part "loader, before main" "dl_main"
part "font configuration (FcInit)" "???:FcInit "
part "application" "QApplication::QApplication(int&, char**, int)"
part "player's view (setSource)" "QQuickView::setSource(QUrl const&)"
part "window shown and drawn (expose)" "QGuiApplicationPrivate::processExposeEvent"
# The other threads' instructions up to the second dump: work that shares the cores
# with the frame's own (the QML loader, the fonts). That dump comes a moment after
# the frame (the trace is polled), so a thread begun at the frame shows some of
# its work: the Music stand-in's library and the application icon's sky are read
# and drawn from the frame on, and a thread that is only theirs is listed but
# left out of the total.
for file in "$work"/out.*.2-*; do
  [ "${file##*-}" = 01 ] && continue
  count=$(sed -n 's/^summary: //p' "$file")
  callgrind_annotate --inclusive=yes "$file" 2>/dev/null > "$work/thread"
  # A thread that ended may pass its number on: both show.
  what="" before=""
  for known in "QQmlTypeLoader|QML loader|before" "FcInit|font configuration|before" "makeDemoLibrary|demo library|after" \
               "musicLibraryForPath|music library|after" "AppIconArtwork::sky|application icon's sky|after"; do
    IFS='|' read -r function label when <<<"$known"
    grep -qF "$function" "$work/thread" || continue
    what="${what:+$what + }$label"
    [ "$when" = before ] && before=yes
  done
  [ -z "$what" ] && before=yes what=other
  [ -n "$before" ] && echo "$count before $what" || echo "$count after $what (begun at the frame, not in the total)"
done | sort -rn > "$work/counted"
awk '$1 >= 1000000 { n = $1; $1 = ""; $2 = ""; printf "  thread:%-40s%14s\n", substr($0, 3), n }' "$work/counted" > "$work/threads"
total=$(awk '$2 == "before" { s += $1 } END { print s + 0 }' "$work/counted")
echo "other threads to the first frame: $total instructions"
cat "$work/threads"
valgrind --tool=callgrind --callgrind-out-file="$work/version" "$app" --version > /dev/null 2> "$work/version-log"
echo "loader and --version: $(sed -n 's/^summary: //p' "$work/version") instructions"
