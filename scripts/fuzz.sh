#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each for a
# bounded time (DF_FUZZ_SECONDS, default 60) from its seed corpus in
# tests/fuzz/corpus/<target>/. A crash, sanitizer report, leak or an input
# slower than 10 s fails the run; the input that did it is left in
# build-fuzz/artifacts/ and printed, to be replayed with
#   build-fuzz/tests/fuzz/<target> <file>
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
seconds="${DF_FUZZ_SECONDS:-60}"
targets=(fuzz_numtext fuzz_step_tenth fuzz_road)

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
  -DDF_FUZZ=ON -DDF_BUILD_UI=OFF -DDF_BUILD_BENCH=OFF \
  ${CMAKE_CXX_COMPILER_LAUNCHER:+-DCMAKE_CXX_COMPILER_LAUNCHER="$CMAKE_CXX_COMPILER_LAUNCHER"}
cmake --build build-fuzz -j"$(nproc)" --target "${targets[@]}"

export ASAN_SYMBOLIZER_PATH=/usr/bin/llvm-symbolizer-14
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The road's fonts and text drawing run on Qt's offscreen platform; the C
# library in German, so that nothing relies on its decimal point.
export QT_QPA_PLATFORM=offscreen LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8

artifacts="$PWD/build-fuzz/artifacts"
mkdir -p "$artifacts"
failed=()
for target in "${targets[@]}"; do
  # The run grows a scratch corpus; the seeds in the repository stay as they are.
  work="$PWD/build-fuzz/corpus/$target"
  mkdir -p "$work"
  echo "== $target: ${seconds} s"
  if ! "build-fuzz/tests/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="$artifacts/$target-" \
    "$work" "tests/fuzz/corpus/$target" >"build-fuzz/$target.log" 2>&1; then
    failed+=("$target")
    tail -n 60 "build-fuzz/$target.log"
    for file in "$artifacts/$target-"*; do
      [[ -e "$file" ]] || continue
      echo "Reproducer $file (base64): $(base64 -w0 "$file")"
    done
  else
    grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "build-fuzz/$target.log" || true
  fi
done
if ((${#failed[@]})); then
  echo "Fuzzing found faults in: ${failed[*]}" >&2
  exit 1
fi
echo "Fuzzing: ${#targets[@]} targets, no fault in ${seconds} s each."
