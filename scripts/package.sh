#!/usr/bin/env bash
# Makes the Debian package of the five editions, build/ostravel_<version>_<arch>.deb,
# to install with: sudo apt install ./build/ostravel_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh >/dev/null
cd build
cpack -G DEB
