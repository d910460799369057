#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Installs the Debian packages that Corvane needs to build, test and run, if any is missing.
# Safe to run again: it does nothing when everything is present.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-svg-dev libqt6svg6 qt6-qpa-plugins
  libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev nlohmann-json3-dev
  fonts-liberation2 fonts-dejavu-core xvfb xauth poppler-utils time
  clang clang-format libclang-rt-14-dev
  pybind11-dev python3-dev python3-pandas python3-dask python3-distributed python3-pytest
  desktop-file-utils appstream dpkg-dev file groff-base
  emscripten node-acorn libfast-float-dev chromium chromium-driver python3-selenium firefox-esr
  diction
  r-base-core r-base-dev r-cran-rcpp r-cran-testthat r-cran-knitr r-cran-rmarkdown pandoc
  python3-venv python3-pip python3-mypy lintian shared-mime-info
  libglib2.0-bin man-db
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
