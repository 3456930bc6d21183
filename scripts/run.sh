#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts an edition (kalam by default) on its sample database in its run
# folder, building only what that edition needs.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/build-lock.sh
lock_build_folder
edition="${1:-kalam}"
if [[ ! $edition =~ ^[a-z]+$ || ! -d editions/$edition ]]; then
  echo "No edition '$edition'; the editions are: $(cd editions && ls -d -- */ | tr -d / | tr '\n' ' ')" >&2
  exit 2
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display to show the window on: run this in a desktop session, or under a virtual one with: xvfb-run -a scripts/run.sh $edition" >&2
  exit 1
fi
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target "$edition" "${edition}_sample" help_page
run_dir="build/run/$edition"
mkdir -p "$run_dir"
cd "$run_dir"
# The window may stay open for hours: other scripts may build meanwhile.
exec {build_lock_fd}>&-
exec "../../$edition"
