#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders each edition's window on its sample database into docs/<edition>.png,
# the pictures the README shows. Editions without a sample database are skipped.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/build-lock.sh
lock_build_folder
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
editions=()
for folder in editions/*/; do editions+=("$(basename "$folder")"); done
cmake --build build -j"$(nproc)" --target screenshot "${editions[@]/%/_sample}" >/dev/null
for edition in "${editions[@]}"; do
  run_dir="build/run/$edition"
  if ! compgen -G "$run_dir/*.mdb" >/dev/null; then
    echo "$edition: no sample database yet, skipped" >&2
    continue
  fi
  (cd "$run_dir" && QT_QPA_PLATFORM=offscreen ../../tools/screenshot "$edition" "../../../docs/$edition.png")
  echo "docs/$edition.png"
done
