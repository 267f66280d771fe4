#!/usr/bin/env bash
# Installs what is missing, builds Mivaro and starts it on its built-in music library.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh run
bash scripts/build.sh mivaro
exec ./build/src/mivaro "$@"
