#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS (default 60): first on the
# inputs of earlier findings (fuzz/regressions/<target>), then fuzzing from its seed corpus
# (fuzz/corpus/<target>). Fails on any finding; its input and log are left in
# build/fuzz/findings/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=build/fuzz
targets=(fuzz_values fuzz_circuit fuzz_design fuzz_batch fuzz_simout fuzz_link fuzz_handoff)

./scripts/deps.sh
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTIMER555_BUILD_FUZZ=ON -DTIMER555_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "${FUZZ_BUILD_JOBS:-$(nproc)}" --target "${targets[@]}"

export QT_QPA_PLATFORM=offscreen
limits=(-timeout=2 -rss_limit_mb=2048)
for target in "${targets[@]}"; do
  binary=$build/fuzz/$target
  findings=$build/findings/$target
  work=$build/corpus/$target  # new inputs go here; the checked-in seeds stay as they are
  mkdir -p "$findings" "$work"
  log=$findings/log.txt

  shopt -s nullglob
  regressions=(fuzz/regressions/"$target"/*)
  shopt -u nullglob
  if [ ${#regressions[@]} -gt 0 ] &&
    ! "$binary" "${limits[@]}" "${regressions[@]}" >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "$target: an earlier finding fails again (log: $log)" >&2
    exit 1
  fi

  if ! "$binary" "${limits[@]}" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$findings/" "$work" "fuzz/corpus/$target" >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "$target: finding saved in $findings/ (log: $log)" >&2
    exit 1
  fi
  echo "$target: ${seconds} s, $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" |
    grep -o '[0-9]*$') runs, ${#regressions[@]} earlier findings replayed, nothing found"
done
