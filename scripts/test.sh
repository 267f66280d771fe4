#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test. MIVARO_JOBS=N
# runs N compiles and N tests at once (default: as many tests as cores).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test
bash scripts/build.sh

# Tests draw offscreen and get a session bus of their own.
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
chmod 700 "$XDG_RUNTIME_DIR"
# The media framework scans its plugins once here, rather than in every test that
# decodes a sound while the whole suite runs.
gst-inspect-1.0 > /dev/null 2>&1 || true
cd build
exec dbus-run-session -- ctest --output-on-failure --parallel "${MIVARO_JOBS:-$(nproc)}" --timeout 300
