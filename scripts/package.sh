#!/usr/bin/env bash
# Makes the Debian package of the five editions, build/ostravel_<version>_<arch>.deb,
# to install with: sudo apt install ./build/ostravel_*.deb
# Builds only what the package holds, not the tests, with Debian's build flags
# (dpkg-buildflags, all hardening on); then checks the package with lintian.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build build -j"$(nproc)" --target package_contents
cd build
cpack -G DEB
lintian --fail-on error,warning ostravel_*.deb
