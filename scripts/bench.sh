#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds what it runs and prints the speed and memory figures of the kalam window
# at 5,000 and 100,000 records per content table, each beside the floor measured
# in the same run, the same keystrokes timed from outside with the accessibility
# bus active, and each figure beside its target; then the answer memo's figures
# on answers of ten megabytes (bench/bigtext).
# Arguments go to the benchmark: --sizes 20000,50000 --runs 3 --data DIR (see --help).
# OSTRAVEL_DISPLAY=N makes the keystrokes from outside use X display :N.
# The 100,000-record database takes about 3 GB in the temporary folder.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/build-lock.sh
lock_build_folder
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# benchmark brings kalam-timed, the program it times from outside.
cmake --build build -j"$(nproc)" --target benchmark bigtext >/dev/null
build/bench/benchmark --external "$@"
QT_QPA_PLATFORM=offscreen build/bench/bigtext
