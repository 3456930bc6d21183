#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/fuzz_<name>.cpp) with clang and libFuzzer into
# build-fuzz/ and runs each for FUZZ_SECONDS (60 by default), starting from its
# seed corpus fuzz/corpus/<name>/. Inputs that reach new code are kept in
# build-fuzz/corpus/<name>/, an input that fails in build-fuzz/artifacts/.
# Prints how many inputs each target ran; fails when any target fails.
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
  # -timeout: one input taking longer counts as a hang and fails the run.
  if "$target" -max_total_time="$seconds" -timeout=10 \
      -artifact_prefix="$root/build-fuzz/artifacts/$name-" "${corpora[@]}" >"$log" 2>&1; then
    sed -n "s/^Done \([0-9]*\) runs in \([0-9]*\) second.*/fuzz $name: \1 inputs in \2 s, no failure/p" "$log"
  else
    echo "fuzz $name FAILED (whole log: $log):"
    grep -v '^#' "$log" | tail -n 60
    status=1
  fi
done
exit $status
