#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets (fuzz/fuzz_<name>.cpp) with clang and libFuzzer into
# build-fuzz/ and runs each for FUZZ_SECONDS (60 by default), starting from its
# seed corpus fuzz/corpus/<name>/. Inputs that reach new code are kept in
# build-fuzz/corpus/<name>/, an input that fails in build-fuzz/artifacts/.
# Prints how many inputs each target ran; fails when any target fails, and
# when a run leaves a crash-, leak-, timeout- or oom- file behind although
# libFuzzer itself ended well (a process forked by the target that failed).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/build-lock.sh
lock_build_folder build-fuzz
root=$(pwd)
scripts/install-deps.sh fuzz
CXX=clang++ cmake -S fuzz -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"$(nproc)"

seconds="${FUZZ_SECONDS:-60}"
mkdir -p build-fuzz/artifacts
status=0
for target in build-fuzz/fuzz_*; do
  [[ -f $target && -x $target ]] || continue
  name=$(basename "$target")
  name=${name#fuzz_}
  corpora=("$root/build-fuzz/corpus/$name")
  mkdir -p "${corpora[0]}"
  [ -d "fuzz/corpus/$name" ] && corpora+=("$root/fuzz/corpus/$name")
  log="$root/build-fuzz/$name.log"
  scratch=$(mktemp -d)
  touch "$scratch/.started"
  # -timeout: one input taking longer counts as a hang and fails the run.
  # Run in a folder of its own, where any stray artifact shows.
  if (cd "$scratch" && "$root/$target" -max_total_time="$seconds" -timeout=10 \
      -artifact_prefix="$root/build-fuzz/artifacts/$name-" "${corpora[@]}") >"$log" 2>&1; then
    left=$(find "$scratch" "$root/build-fuzz/artifacts" -maxdepth 1 -type f \
      \( -name '*crash-*' -o -name '*leak-*' -o -name '*timeout-*' -o -name '*oom-*' \) -newer "$scratch/.started" -print)
  else
    left=failed
  fi
  rm -rf "$scratch"
  if [ -z "$left" ]; then
    sed -n "s/^Done \([0-9]*\) runs in \([0-9]*\) second.*/fuzz $name: \1 inputs in \2 s, no failure/p" "$log"
  elif [ "$left" != failed ]; then
    echo "fuzz $name FAILED: it ended well, but left failing inputs (whole log: $log):"
    echo "$left"
    grep -v '^#' "$log" | tail -n 60
    status=1
  else
    echo "fuzz $name FAILED (whole log: $log):"
    grep -v '^#' "$log" | tail -n 60
    status=1
  fi
done
exit $status
