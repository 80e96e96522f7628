#!/usr/bin/env bash
# The core test suite under AddressSanitizer and UndefinedBehaviorSanitizer,
# then a short run of every fuzz target (clang's libFuzzer), all at once.
# The sanitizer tree leaves out the Qt window and the benchmarks: the window's
# logic lives in the core, and building Qt code under the sanitizers would
# double the build time. The fuzz runs take FUZZ_SECONDS each (60 by default).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs="$(nproc)"
fuzz_seconds="${FUZZ_SECONDS:-60}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

echo "== Test suite under ASan and UBSan"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" \
  -DVELMORA_SANITIZE=ON -DVELMORA_GUI=OFF -DVELMORA_BENCH=OFF
cmake --build build-asan -j"$jobs"
ctest --test-dir build-asan --output-on-failure -j"$jobs"

echo "== Fuzz targets, ${fuzz_seconds} s each"
targets=(esri_reader surfer_reader other_ending_reader geotiff_reader project_reader run validate)
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELMORA_FUZZ=ON -DVELMORA_GUI=OFF -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF
cmake --build build-fuzz -j"$jobs" --target "${targets[@]/%/_fuzz}"

pids=()
for t in "${targets[@]}"; do
  dict=grid
  [ "$t" = project_reader ] && dict=project
  [ "$t" = run ] && dict=run
  [ "$t" = geotiff_reader ] && dict=geotiff
  [ "$t" = validate ] && dict=events
  work="build-fuzz/ci/$t"
  rm -rf "$work"
  mkdir -p "$work/corpus" "$work/artifacts"
  # New inputs go to the first folder; the seeds in the repository stay as they are.
  "build-fuzz/fuzz/${t}_fuzz" -dict="fuzz/$dict.dict" -max_total_time="$fuzz_seconds" \
    -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/artifacts/" \
    "$work/corpus" "fuzz/corpus/$t" >"$work/log" 2>&1 &
  pids+=("$!")
done

passed=0
failed=0
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  log="build-fuzz/ci/$t/log"
  if wait "${pids[$i]}" && ! grep -qE "ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:" "$log"; then
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")"
    corpus="$(ls "build-fuzz/ci/$t/corpus" | wc -l)"
    echo "$t: ${runs:-?} runs, ${corpus} new inputs, no sanitizer report"
    passed=$((passed + 1))
  else
    echo "$t: FAILED; the end of its log ($log):"
    tail -n 60 "$log"
    ls -l "build-fuzz/ci/$t/artifacts"
    failed=$((failed + 1))
  fi
done
echo "fuzz: ${passed} passed, ${failed} failed"
[ "$failed" -eq 0 ]
