#!/usr/bin/env bash
# Builds Mivaro's Debian package, build/mivaro_<version>_<arch>.deb: installs what
# building and packaging need, builds the programs, the icons, the manual pages and
# the documents in build/, packs what `cmake --install` places, under /usr, and
# checks the package with lintian (no error allowed; its other tags are printed).
# The build number `mivaro --version` names is MIVARO_BUILD, else the number of
# commits on the checked-out branch; the package's version carries it (0.1.0+871),
# so that apt takes a newer build for an upgrade. Outside a git checkout there is no
# number that orders builds, and the script asks for MIVARO_BUILD.
# Install it with: sudo apt install ./build/mivaro_<version>_<arch>.deb
set -euo pipefail
cd "$(dirname "$0")/.."
build_number=${MIVARO_BUILD:-$(git rev-list --count HEAD 2> /dev/null || true)}
if [ -z "$build_number" ]; then
  echo "package.sh: no build number: set MIVARO_BUILD (this is not a git checkout)" >&2
  exit 1
fi
bash scripts/install-deps.sh package
[ -f build/build.ninja ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
# The TagLib module lies in the package's private folder under the multiarch
# library folder: a folder of its own below /usr/lib would have dpkg run ldconfig
# at each install and removal, for a module that no other program loads.
cmake build -DMIVARO_BUILD="$build_number" \
  -DCMAKE_INSTALL_LIBDIR="lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)" \
  -DMIVARO_RUNTIME_PACKAGES="$(bash scripts/install-deps.sh runtime)" > /dev/null
bash scripts/build.sh mivaro mivaroctl mivaro_app_icon mivaro_manual mivaro_docs
cd build
cpack -G DEB > /dev/null
deb=$(ls -1t "$PWD"/mivaro_*.deb | head -n1)
lintian --fail-on error --tag-display-limit 0 "$deb"
echo "$deb"
