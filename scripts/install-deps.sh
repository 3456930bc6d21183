#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs every Debian package the build, the programs, the tests and the
# Debian package need; with the argument "fuzz" also clang and libFuzzer for
# scripts/fuzz.sh.
# Safe to run again: it does nothing (and says nothing) when all are present.
set -euo pipefail

packages=(
  build-essential cmake ccache clang-format
  qt6-base-dev qt6-base-dev-tools
  qt6-tools-dev qt6-l10n-tools
  libsqlite3-dev
  mdbtools-dev libmdb3 pkg-config
  fonts-noto-core fonts-noto-ui-core fonts-dejavu-core fonts-hosny-amiri
  xvfb xauth
  desktop-file-utils appstream
  # Qt's own Persian texts, which the programs load beside theirs
  qt6-translations-l10n
  # the Debian package: its manual pages, and the check of the package
  dpkg-dev file help2man lintian python3-debian
  # the accessibility test, and bench/'s keystrokes timed from outside
  dbus at-spi2-core python3-gi gir1.2-atspi-2.0 xdotool x11-utils x11-xkb-utils
  # the screen-reader test: Orca speaking through speech-dispatcher into a null sound device
  orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng dbus-x11
)
# clang's sanitizer and libFuzzer runtimes are only recommended by clang: named here.
if [ "${1:-}" = fuzz ]; then
  packages+=(clang libfuzzer-14-dev libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
# The recommends pull in a GTK platform theme that breaks headless runs.
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
