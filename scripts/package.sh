#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Builds what Corvane's Debian packages ship and makes them, in a Release build folder of their
# own (build-package): build-package/package/corvane_<version>_<arch>.deb with the programs and
# python3-corvane_<version>_<arch>.deb with the Python module. Tests and benchmarks are not built.
# The compiler and linker take Debian's hardening flags (dpkg-buildflags). lintian then checks
# both packages and fails on any error or warning.
#
#   scripts/package.sh            build, package and run lintian
#   scripts/package.sh --check    also unpack both packages into a scratch folder and check them
#                                 there: the installed programs run, name their version and
#                                 licence and read the installed example; the window without a
#                                 display says so; the desktop entry, AppStream data, file types,
#                                 manual pages, licence and changelog are in place; the module
#                                 imports and evaluates. Run as root, it then installs both with
#                                 dpkg -i, checks them as installed and removes them with dpkg -r,
#                                 which must leave nothing behind.
set -euo pipefail
cd "$(dirname "$0")/.."

check=false
case "${1:-}" in
  "") ;;
  --check) check=true ;;
  *) echo "usage: scripts/package.sh [--check]" >&2; exit 2 ;;
esac

scripts/deps.sh
[ -f /etc/profile.d/zz-ccache.sh ] && source /etc/profile.d/zz-ccache.sh

# Debian's hardening: _FORTIFY_SOURCE, the strong stack protector, full RELRO with immediate
# binding; Debian's compiler makes position-independent executables by default. Debug
# information is left out, as the packages strip it anyway.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CXXFLAGS_MAINT_STRIP=-g
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
build=build-package
# The module's folder is named outright: CPack installs under a staging prefix, from which the
# folder that Debian's python3 reads (/usr/lib/python3/dist-packages) cannot be told.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DCORVANE_GUI=ON -DCORVANE_PYTHON=ON -DCORVANE_TESTS=OFF -DCORVANE_BENCH=OFF \
  -DCORVANE_PYTHON_INSTALL_DIR=lib/python3/dist-packages \
  "-DCMAKE_CXX_FLAGS=$cxxflags" "-DCMAKE_EXE_LINKER_FLAGS=$ldflags" \
  "-DCMAKE_SHARED_LINKER_FLAGS=$ldflags" "-DCMAKE_MODULE_LINKER_FLAGS=$ldflags" > /dev/null
cmake --build "$build" -j "$(nproc)"
rm -f "$build"/package/*.deb
(cd "$build" && cpack -G DEB > /dev/null)
deb=$(ls "$PWD/$build"/package/corvane_*.deb)
pydeb=$(ls "$PWD/$build"/package/python3-corvane_*.deb)
echo "Packages: $deb $pydeb"

lintian_status=0
lintian --fail-on error,warning "$deb" "$pydeb" > "$build/lintian.txt" 2>&1 || lintian_status=$?
grep -v '^running with root privileges' "$build/lintian.txt" || true
[ "$lintian_status" = 0 ] || { echo "lintian reports errors or warnings on the packages" >&2; exit 1; }
echo "lintian: no error and no warning"
$check || exit 0

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
dpkg -x "$pydeb" "$root"
fail() { echo "package check failed: $*" >&2; exit 1; }
source_dir=$PWD

# From another folder, so nothing is found through the source tree.
cd "$root"
example="$root/usr/share/corvane/examples/families.txt"
license='License: Apache-2.0 (Apache License, Version 2.0)'
"$root/usr/bin/corvane-cli" --version | grep -E '^corvane-cli [0-9]+\.[0-9]+\.[0-9]+' > /dev/null || fail "corvane-cli --version"
"$root/usr/bin/corvane-cli" check "$example" | grep ': 8 patients, version v6$' > /dev/null || fail "corvane-cli check"
# The window's program without a display: its message and status 1, no abort.
status=0
message=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/corvane" "$example" 2>&1) || status=$?
[ "$status" = 1 ] && [ "$message" = "corvane: no display found; use corvane --report or corvane-cli for work without a window" ] \
  || fail "corvane without a display: status $status, '$message'"
for program in corvane corvane-cli corvane-render; do
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/$program" --version | grep -Fx "$license" > /dev/null \
    || fail "$program --version names no licence"
done
export QT_QPA_PLATFORM=offscreen
"$root/usr/bin/corvane" --version | grep -E '^Corvane [0-9]+\.[0-9]+\.[0-9]+' > /dev/null || fail "corvane --version"
"$root/usr/bin/corvane" --report 1 --output "$root/report.pdf" "$example" > /dev/null || fail "corvane --report"
[ -s "$root/report.pdf" ] || fail "corvane --report wrote no PDF"

desktop-file-validate "$root/usr/share/applications/corvane.desktop"
appstreamcli validate-tree --no-net --strict "$root" > /dev/null || fail "appstreamcli validate-tree"
grep -F '<project_license>Apache-2.0</project_license>' "$root/usr/share/metainfo/org.corvane.corvane.metainfo.xml" > /dev/null \
  || fail "AppStream data names no licence"
"$source_dir/desktop/check-file-types.sh" "$root/usr/share/mime/packages/corvane.xml" \
  "$root/usr/share/applications/corvane.desktop" "$root/usr/bin" "$source_dir" || fail "file types"
for size in 16x16 32x32 48x48 256x256 scalable; do
  ls "$root/usr/share/icons/hicolor/$size/apps/"corvane.* > /dev/null || fail "no $size icon"
done
for page in man1/corvane.1 man1/corvane-cli.1 man1/corvane-render.1 man5/corvane.5; do
  zcat "$root/usr/share/man/$page.gz" | grep '^\.TH ' > /dev/null || fail "manual page $page"
done
zcat "$root/usr/share/man/man1/corvane-cli.1.gz" | grep '/usr/share/corvane/examples/families.txt' > /dev/null \
  || fail "corvane-cli(1) does not name the installed example"
for package in corvane python3-corvane; do
  grep -Fx 'License: Apache-2.0' "$root/usr/share/doc/$package/copyright" > /dev/null || fail "$package: copyright"
  zcat "$root/usr/share/doc/$package/changelog.gz" | sed -n 1p | grep "^corvane ($(dpkg-deb -f "$deb" Version))" > /dev/null \
    || fail "$package: changelog"
done
depends=$(dpkg-deb -f "$deb" Depends)
for p in libqt6widgets6 libqt6svg6 qt6-qpa-plugins fonts-liberation2; do
  [[ "$depends" == *"$p"* ]] || fail "Depends lacks $p: $depends"
done
pydepends=$(dpkg-deb -f "$pydeb" Depends)
for p in python3-pandas libstdc++6; do
  [[ "$pydepends" == *"$p"* ]] || fail "python3-corvane Depends lacks $p: $pydepends"
done

# The module, where Debian's python3 (the interpreter it is built for) looks for it once installed.
init=$(find "$root/usr/lib" -path '*/corvane/__init__.py' | sed -n 1p)
[ -n "$init" ] || fail "python3-corvane holds no module corvane"
site=$(dirname "$(dirname "$init")")
/usr/bin/python3 -c 'import sys; sys.exit(0 if sys.argv[1] in sys.path else 1)' "${site#"$root"}" \
  || fail "the module's folder ${site#"$root"} is not on python3's path"
PYTHONPATH=$site /usr/bin/python3 -c '
import sys, corvane
assert corvane.__file__.startswith(sys.argv[1]), corvane.__file__
frame = corvane.evaluate_file(sys.argv[2])
assert len(frame) == 8 and (frame["status"] == "ok").all(), frame
' "$root" "$example" || fail "python3-corvane: import corvane from the unpacked package"
echo "Packages checked (unpacked): $deb $pydeb"

# Installed for real: only as root, and only on a system without Corvane's packages.
if [ "$(id -u)" -ne 0 ]; then
  echo "Not root: the check with dpkg -i and dpkg -r is left out"
  exit 0
fi
if dpkg-query -W corvane python3-corvane > /dev/null 2>&1; then
  echo "Corvane's packages are installed already: the check with dpkg -i and dpkg -r is left out"
  exit 0
fi
cd /
files=$( (dpkg-deb -c "$deb"; dpkg-deb -c "$pydeb") | awk '{print $6}' | sed 's,^\./,/,')
text_editor=$(gio mime text/plain | sed -n 1p)
installed=true
remove() { $installed && dpkg -r python3-corvane corvane > /dev/null; installed=false; }
trap 'remove; rm -rf "$root"' EXIT
dpkg -i "$deb" "$pydeb" > /dev/null
env -u QT_QPA_PLATFORM corvane --version | grep -Fx "$license" > /dev/null || fail "installed: corvane --version"
man 5 corvane 2> /dev/null | grep -F 'the Corvane patient file' > /dev/null || fail "installed: man 5 corvane"
env -i PATH=/usr/bin:/bin python3 -c 'import corvane' || fail "installed: python3 -c 'import corvane'"
plain=$root/notes.txt patients=$root/patients.txt
printf 'Notes on the families\n' > "$plain"
cp "$example" "$patients"
type_of() { gio info -a standard::content-type "$1" | sed -n 's/^ *standard::content-type: //p'; }
[ "$(type_of "$patients")" = application/x-corvane-patients ] || fail "installed: a patient file's type is $(type_of "$patients")"
[ "$(type_of "$plain")" = text/plain ] || fail "installed: a text file's type is $(type_of "$plain")"
[ "$(gio mime text/plain | sed -n 1p)" = "$text_editor" ] || fail "installed: $(gio mime text/plain | sed -n 1p)"
if gio mime text/plain | grep corvane.desktop > /dev/null; then
  fail "installed: corvane.desktop is offered for text/plain"
fi
remove
for f in $files; do
  [ -d "$f" ] || [ ! -e "$f" ] || fail "dpkg -r left $f"
done
for d in /usr/share/corvane /usr/share/doc/corvane /usr/share/doc/python3-corvane "$(dirname "${init#"$root"}")" \
  /usr/share/mime/application/x-corvane-patients.xml; do
  [ ! -e "$d" ] || fail "dpkg -r left $d"
done
echo "Packages checked (installed with dpkg -i, removed with dpkg -r): $deb $pydeb"
