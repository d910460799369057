#!/usr/bin/env bash
# Builds Corvane and makes its Debian package, build/package/corvane_<version>_<arch>.deb.
#
#   scripts/package.sh            build and package
#   scripts/package.sh --check    also unpack the package into a scratch folder and check it there:
#                                 the installed programs run and read the installed example, the
#                                 desktop entry and AppStream data validate, the dependencies and
#                                 the manual pages are there
set -euo pipefail
cd "$(dirname "$0")/.."

check=false
case "${1:-}" in
  "") ;;
  --check) check=true ;;
  *) echo "usage: scripts/package.sh [--check]" >&2; exit 2 ;;
esac

scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build -j "$(nproc)"
rm -f build/package/corvane_*.deb
(cd build && cpack -G DEB > /dev/null)
deb=$(ls "$PWD"/build/package/corvane_*.deb)
echo "Package: $deb"
$check || exit 0

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
fail() { echo "package check failed: $*" >&2; exit 1; }

# From another folder, so nothing is found through the source tree.
cd "$root"
example="$root/usr/share/corvane/examples/families.txt"
"$root/usr/bin/corvane-cli" --version | grep -E '^corvane-cli [0-9]+\.[0-9]+\.[0-9]+' > /dev/null || fail "corvane-cli --version"
"$root/usr/bin/corvane-cli" check "$example" | grep ': 8 patients, version v6$' > /dev/null || fail "corvane-cli check"
export QT_QPA_PLATFORM=offscreen
"$root/usr/bin/corvane" --version | grep -E '^Corvane [0-9]+\.[0-9]+\.[0-9]+' > /dev/null || fail "corvane --version"
"$root/usr/bin/corvane" --report 1 --output "$root/report.pdf" "$example" > /dev/null || fail "corvane --report"
[ -s "$root/report.pdf" ] || fail "corvane --report wrote no PDF"

desktop-file-validate "$root/usr/share/applications/corvane.desktop"
appstreamcli validate-tree --no-net --strict "$root" > /dev/null || fail "appstreamcli validate-tree"
for size in 16x16 32x32 48x48 256x256 scalable; do
  ls "$root/usr/share/icons/hicolor/$size/apps/"corvane.* > /dev/null || fail "no $size icon"
done
for page in corvane corvane-cli corvane-render; do
  zcat "$root/usr/share/man/man1/$page.1.gz" | grep '^\.TH ' > /dev/null || fail "manual page $page(1)"
done
zcat "$root/usr/share/man/man1/corvane-cli.1.gz" | grep '/usr/share/corvane/examples/families.txt' > /dev/null \
  || fail "corvane-cli(1) does not name the installed example"
depends=$(dpkg-deb -f "$deb" Depends)
for p in libqt6widgets6 libqt6svg6 qt6-qpa-plugins fonts-liberation2; do
  [[ "$depends" == *"$p"* ]] || fail "Depends lacks $p: $depends"
done
echo "Package checked: $deb"
