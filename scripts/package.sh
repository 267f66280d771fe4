#!/usr/bin/env bash
# Builds Mivaro's Debian package, build/mivaro_<version>_<arch>.deb: installs what
# building and packaging need, builds the programs, the icons and the manual pages
# in build/, and packs what `cmake --install` places, under /usr.
# Install it with: sudo apt install ./build/mivaro_<version>_<arch>.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh package
bash scripts/build.sh mivaro mivaroctl mivaro_app_icon mivaro_manual
cmake build -DMIVARO_RUNTIME_PACKAGES="$(bash scripts/install-deps.sh runtime)" > /dev/null
cd build
cpack -G DEB
ls -1 "$PWD"/mivaro_*.deb
