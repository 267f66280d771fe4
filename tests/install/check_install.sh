#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR under /usr, as the package does, and
# checks that every file lies where the desktop's and Debian's conventions look for
# it (the copyright, the changelog and the manual pages compressed), that the
# package's version carries the build number and the changelog says it, that
# the validators pass, that the service and the launcher's entry name the
# installed programs, that the programs name no library search path nor TagLib
# (a module of theirs loads it), and that
# `mivaro --help` answers without a display.
# Usage: check_install.sh BUILD_DIR
set -euo pipefail
build=$(realpath "${1:?usage: check_install.sh BUILD_DIR}")
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

DESTDIR="$root" cmake --install "$build" --prefix /usr > /dev/null
usr="$root/usr"
id=com.tolvanhurst.mivaro

for file in bin/mivaro bin/mivaroctl "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" \
            "share/dbus-1/services/$id.service" share/pixmaps/mivaro.png; do
  [ -f "$usr/$file" ] || fail "$file is not installed"
done
for program in mivaro mivaroctl; do
  [ -x "$usr/bin/$program" ] || fail "bin/$program is not executable"
done
# Every size of the icon theme, each drawn at its own size.
for size in 16 22 24 32 48 64 128 256 512; do
  icon="$usr/share/icons/hicolor/${size}x${size}/apps/mivaro.png"
  if [ ! -f "$icon" ]; then
    fail "no ${size}px icon in the theme"
  elif ! file "$icon" | grep -q "PNG image data, $size x $size,"; then
    fail "the ${size}px icon is $(file -b "$icon")"
  fi
done
# Compressed as Debian's are: gzip -9n, no name and no time in the header (its flags
# and time bytes all zero), so that the same text packs to the same bytes.
check_gzip() {
  [ -f "$1" ] || { fail "${1#"$root"} is not installed"; return; }
  gzip -t "$1" 2> /dev/null || fail "${1#"$root"} is not gzip"
  [ "$(od -An -tx1 -j3 -N5 "$1" | tr -d ' \n')" = 0000000000 ] || fail "${1#"$root"} names a file or a time"
}
# The manual pages, where the build had the tool to make them.
if grep -q '^SCDOC_PROGRAM:FILEPATH=/' "$build/CMakeCache.txt"; then
  for page in mivaro mivaroctl; do
    check_gzip "$usr/share/man/man1/$page.1.gz"
  done
fi
# The copyright grants no licence, as the metainfo's LicenseRef-proprietary says;
# the changelog names this version.
doc="$usr/share/doc/mivaro"
grep -q '^ All rights reserved; no licence granted\.$' "$doc/copyright" 2> /dev/null \
  || fail "share/doc/mivaro/copyright does not say that no licence is granted"
grep -q '<project_license>LicenseRef-proprietary</project_license>' "$usr/share/metainfo/com.tolvanhurst.mivaro.metainfo.xml" \
  || fail "the metainfo's licence is not LicenseRef-proprietary"
check_gzip "$doc/changelog.gz"
# The package's version, which carries the build number where the build has one.
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
project_version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
build_number=$(sed -n 's/^MIVARO_BUILD:STRING=//p' "$build/CMakeCache.txt")
[ "$version" = "$project_version${build_number:++$build_number}" ] \
  || fail "the package's version is \"$version\", not $project_version with the build ${build_number:-(none)}"
zcat "$doc/changelog.gz" 2> /dev/null | head -n1 | grep -qF "mivaro ($version) " \
  || fail "the changelog's first entry is not version $version"

desktop-file-validate "$usr/share/applications/$id.desktop" || fail "desktop-file-validate"
if ! report=$(appstreamcli validate --no-net --pedantic "$usr/share/metainfo/$id.metainfo.xml" 2>&1) \
   || grep -qE '^[EW]:' <<<"$report"; then
  fail "appstreamcli validate: $report"
fi

# The service starts the installed program by its full path; the entry and its
# actions name installed programs.
exec_of() { sed -n "/^\[$2\]/,/^\[/ s/^Exec=//p" "$1" | head -n1; }
[ "$(exec_of "$usr/share/dbus-1/services/$id.service" 'D-BUS Service')" = /usr/bin/mivaro ] \
  || fail "the service's Exec is not /usr/bin/mivaro"
grep -qx "Name=$id" "$usr/share/dbus-1/services/$id.service" || fail "the service's Name is not $id"
entry="$usr/share/applications/$id.desktop"
[ "$(exec_of "$entry" 'Desktop Entry')" = mivaro ] || fail "the entry's Exec is not mivaro"
while IFS= read -r command; do
  [ -x "$usr/bin/${command%% *}" ] || fail "an action runs ${command%% *}, which is not installed"
done < <(sed -n '/^\[Desktop Action/,/^\[/ s/^Exec=//p' "$entry")

# The programs name no folder to look for libraries in, built or installed: the
# loader would try each one (and the working folder, for an empty entry) for every
# library they name before the system's.
for program in "$build"/src/{mivaro,mivaroctl} "$usr"/bin/{mivaro,mivaroctl}; do
  if readelf -d "$program" | grep -qE '\((RUNPATH|RPATH)\)'; then
    fail "${program#"$root"} names a library search path: $(readelf -d "$program" | grep -E '\((RUNPATH|RPATH)\)')"
  fi
done

# TagLib is loaded when a music folder is first read, from its module installed where
# the program looks for it, beside itself; the program does not name TagLib, which the
# loader would map and bind at every start.
module=$(strings "$usr/bin/mivaro" | grep -E '^/\.\./.*/libmivaro_taglib\.so$' | head -n1 || true)
if [ -z "$module" ]; then
  fail "bin/mivaro names no TagLib module relative to itself"
elif [ ! -f "$usr/bin$module" ]; then
  fail "the TagLib module is not installed where bin/mivaro looks: bin$module"
fi
for program in "$build"/src/mivaro "$usr"/bin/mivaro; do
  if readelf -d "$program" | grep -qE '\(NEEDED\).*libtag'; then
    fail "${program#"$root"} names TagLib"
  fi
done

# --help answers without a display, a bus or a settings folder.
help=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u DBUS_SESSION_BUS_ADDRESS \
       XDG_CONFIG_HOME="$root/config" "$usr/bin/mivaro" --help) || fail "mivaro --help exits $?"
[[ $help == "Usage: mivaro "* ]] || fail "mivaro --help prints: $help"
[ ! -e "$root/config" ] || fail "mivaro --help touched the settings folder"

exit $status
