#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz/ and runs each one for a
# fixed time over its corpus: scripts/fuzz.sh [SECONDS] [TARGET...] (default
# 20 seconds, every target in fuzz/corpus/). A finding fails the run; its
# reproducer stays in build-fuzz/findings/. New inputs the targets find go to
# build-fuzz/corpus/, never into the repository's seeds.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
shift || true
dir=build-fuzz

cmake -S . -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELLMAR_FUZZ=ON -DZELLMAR_GUI=OFF \
  -DZELLMAR_TESTS=OFF -DZELLMAR_BENCH=OFF >/dev/null
cmake --build "$dir" --target fuzzers

targets=("$@")
if ((${#targets[@]} == 0)); then
  for seeds in fuzz/corpus/*/; do targets+=("$(basename "$seeds")"); done
fi

export UBSAN_OPTIONS=print_stacktrace=1
symbolizer=/usr/lib/llvm-14/bin/llvm-symbolizer
[ -x "$symbolizer" ] && export ASAN_SYMBOLIZER_PATH=$symbolizer
failed=()
mkdir -p "$dir/findings" "$dir/logs"
for t in "${targets[@]}"; do
  exe="$dir/fuzz/fuzz-${t//_/-}"
  [ -x "$exe" ] || { echo "fuzz: no target $t" >&2; exit 2; }
  mkdir -p "$dir/corpus/$t"
  args=(-max_total_time="$seconds" -timeout=30 -rss_limit_mb=2560 -print_final_stats=1
    -artifact_prefix="$dir/findings/$t-")
  [ -f "fuzz/dict/$t.dict" ] && args+=(-dict="fuzz/dict/$t.dict")
  log="$dir/logs/$t.log"
  if "$exe" "${args[@]}" "$dir/corpus/$t" "fuzz/corpus/$t" >"$log" 2>&1; then
    # The last status line: executions, coverage (edges), features, corpus.
    summary=$(grep -E '^#[0-9]+' "$log" | tail -n 1 || true)
    rate=$(grep -E 'stat::average_exec_per_sec' "$log" | awk '{print $2}' || true)
    echo "fuzz: $t ok, $rate execs/s: $summary"
  else
    tail -n 40 "$log"
    echo "fuzz: $t FOUND A FAULT (log $log); reproducer:" \
      "$(grep -oE "$dir/findings/$t-[^ ]+" "$log" | tail -n 1)" >&2
    failed+=("$t")
  fi
done
if ((${#failed[@]})); then
  echo "fuzz: faults found by ${failed[*]}" >&2
  exit 1
fi
