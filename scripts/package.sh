#!/usr/bin/env bash
# Makes the Debian package of the five editions, build/ostravel_<version>_<arch>.deb,
# to install with: sudo apt install ./build/ostravel_*.deb
# Builds only what the package holds, not the tests; then checks it with
# lintian when that is installed.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target package_contents
cd build
cpack -G DEB
if command -v lintian >/dev/null; then
  lintian --fail-on error,warning ostravel_*.deb
fi
