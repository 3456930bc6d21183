#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Where one letter typed into the filter box spends its time: perf records only
# while the keystroke runs (until the window has drawn it), RUNS times, on a
# kalam database with RECORDS records per content table, and prints the top of
# the report. perf.data stays in the folder for `perf report -i`. The fourth
# argument picks the keystroke of filter_letter, filter_word or filter_none,
# `move` for a move to the next record, or `search` for the search in answers.
#   bench/profile_letter.sh [RECORDS=100000] [RUNS=10] [FOLDER=build/profile] [letter|word|none|move|search]
set -euo pipefail
cd "$(dirname "$0")/.."
records=${1:-100000}
runs=${2:-10}
folder=$(realpath -m "${3:-build/profile}")
what=${4:-letter}
cmake --build build --target benchmark makebigdb >/dev/null
mkdir -p "$folder"
[[ -f $folder/kalam-$records.mdb ]] || build/tools/makebigdb "$records" "$folder/kalam-$records.mdb"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ln -s "$folder/kalam-$records.mdb" "$work/kalam.mdb"
mkfifo "$work/control" "$work/ack"
benchmark=$(realpath build/bench/benchmark)
(cd "$work" && BENCH_PERF_CONTROL="$work/control,$work/ack" QT_QPA_PLATFORM=offscreen \
  perf record -g --call-graph dwarf,16384 -F 2000 --control "fifo:$work/control,$work/ack" -D -1 \
    -o "$folder/perf.data" -- "$benchmark" --child "profile-$what" "$runs")
echo "== own time"
perf report -i "$folder/perf.data" --no-children --sort dso,symbol -g none --percent-limit 1 --stdio 2>/dev/null \
  | grep -v '^#' | grep -v '^$' | head -30
echo "== with what it calls"
perf report -i "$folder/perf.data" --children --sort symbol -g none --percent-limit 3 --stdio 2>/dev/null \
  | grep -v '^#' | grep -v '^$' | head -60
