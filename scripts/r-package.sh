#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Builds the R package corvane: assembles build-r/corvane from r/corvane and the Qt-free core
# sources it compiles (patients, model, evaluation, pedigree and the table conversion), then
# makes the source package build-r/corvane_<version>.tar.gz with R CMD build.
#
#   scripts/r-package.sh            assemble and build the source package
#   scripts/r-package.sh --check    also run R CMD check --no-manual on it (the testthat tests
#                                   and the vignette); fails on an ERROR or a WARNING
#
# Install the package with R CMD INSTALL build-r/corvane_<version>.tar.gz.
set -euo pipefail
cd "$(dirname "$0")/.."
# The package's texts are UTF-8: R CMD check reads them in a UTF-8 locale, and warns when the
# session has none and en_US.UTF-8 is not installed (a bare CI environment). C.UTF-8 is always there.
if [ "$(locale charmap 2>/dev/null)" != "UTF-8" ]; then
  export LC_ALL=C.UTF-8
fi

check=false
case "${1:-}" in
  "") ;;
  --check) check=true ;;
  *) echo "usage: scripts/r-package.sh [--check]" >&2; exit 2 ;;
esac

scripts/deps.sh

version=$(sed -n 's/^project(Corvane VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
out=$PWD/build-r
pkg=$out/corvane
rm -rf "$pkg" "$out"/corvane_*.tar.gz "$out"/corvane.Rcheck
mkdir -p "$out"
cp -R r/corvane "$pkg"

# The core's sources, as they are in src/, under src/core/ of the package.
core_dirs=(patients model evaluation pedigree)
core=$pkg/src/core
for dir in "${core_dirs[@]}"; do
  mkdir -p "$core/$dir"
  cp src/"$dir"/*.h src/"$dir"/*.cpp "$core/$dir/"
done
# The conversion between records and the two tables of the women and their relatives.
for file in PatientTables.h PatientTables.cpp; do
  if [ -f src/patients/$file ]; then
    :
  elif [ -f src/python/$file ]; then
    cp src/python/$file "$core/patients/"
  fi
done
# The example file for the examples and the vignette; the fixtures of the tests.
mkdir -p "$pkg/inst/extdata" "$pkg/tests/testthat/fixtures"
cp examples/families.txt "$pkg/inst/extdata/"
cp tests/data/families_golden.tsv tests/data/families-risks.txt tests/data/impossible_values.txt \
  "$pkg/tests/testthat/fixtures/"
cmake -DSOURCE_DIR="$PWD" -DVERSION="$version" -DOUTPUT="$core/CorvaneVersionText.h" -P cmake/VersionText.cmake

# Makevars with the object of every core source; the version from the project.
objects=$(cd "$pkg/src" && find core -name '*.cpp' | LC_ALL=C sort | sed 's/\.cpp$/.o/' | tr '\n' ' ')
sed -e "s|@CORE_OBJECTS@|$objects|" "$pkg/src/Makevars.in" >"$pkg/src/Makevars"
rm "$pkg/src/Makevars.in"
sed -i -e "s|@VERSION@|$version|" "$pkg/DESCRIPTION"

# Two compilers at most (the machine's two cores). The user Makevars of these builds compiles
# with R's flags less -g: the debugging information would be 16 MB of the 17 MB installed.
# ccache, when there, keeps the second compile of R CMD check (the first is R CMD build's, for
# the vignette) cheap; R installs from temporary folders, so the folder is left out of its hash.
export MAKEFLAGS="${MAKEFLAGS:--j2}"
compiler=$(R CMD config CXX20)
command -v ccache >/dev/null && compiler="ccache $compiler"
cat >"$out/Makevars.user" <<MAKEVARS
CXX20 = $compiler
CXX20FLAGS = $(R CMD config CXX20FLAGS | sed -e 's/\(^\| \)-g\( \|$\)/ /')
MAKEVARS
export R_MAKEVARS_USER=$out/Makevars.user CCACHE_NOHASHDIR=1

cd "$out"
R CMD build corvane
tarball=$out/corvane_$version.tar.gz
echo "Package: $tarball"
$check || exit 0

# The tests also compare evaluate_file() with the batch's own output when the programs are built.
[ -x "$PWD/../build/bin/corvane-cli" ] && export CORVANE_CLI=${CORVANE_CLI:-$PWD/../build/bin/corvane-cli}
# Checked as CRAN would, without the PDF manual; the tests need no network or display.
export _R_CHECK_FORCE_SUGGESTS_=true
R CMD check --no-manual "$tarball"
log=$out/corvane.Rcheck/00check.log
if grep -E '^Status: .*(ERROR|WARNING)' "$log"; then
  echo "R CMD check: see $log" >&2
  exit 1
fi
