#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the Debian package of the five editions, build/ostravel_<version>_<arch>.deb,
# to install with: sudo apt install ./build/ostravel_*.deb
# Builds only what the package holds, not the tests, with Debian's build flags
# (dpkg-buildflags, all hardening on) in build-package/, so that the flags do
# not make build/ compile everything again; then checks the package with lintian.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
. scripts/build-lock.sh
lock_build_folder build-package
scripts/install-deps.sh
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build build-package -j"$(nproc)" --target package_contents
mkdir -p build
cd build-package
cpack -G DEB -B "$root/build"
cd "$root/build"
lintian --fail-on error,warning ostravel_*.deb
