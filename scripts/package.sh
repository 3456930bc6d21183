#!/usr/bin/env bash
# Makes the Debian package of the five editions, build/ostravel_<version>_<arch>.deb,
# to install with: sudo apt install ./build/ostravel_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/build-lock.sh
lock_build_folder
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Only what the package holds; the tests and the benchmark are not built.
cmake --build build -j"$(nproc)" --target shipped
cd build
cpack -G DEB
