#!/usr/bin/env bash
# Builds the libFuzzer harnesses (clang, AddressSanitizer, UndefinedBehavior-
# Sanitizer) and runs each on its seed corpus for SECONDS seconds (default
# 60), all at once. New inputs go to a scratch folder, never into the
# repository's corpus. Any crash, sanitizer report or broken promise fails the
# run; the input that caused it is kept in the scratch folder and named here.
#
#   scripts/fuzz.sh [SECONDS] [HARNESS...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
shift || true
harnesses=("$@")
[ "${#harnesses[@]}" -gt 0 ] ||
  harnesses=(survey_reader_fuzzer settings_reader_fuzzer fit_pipeline_fuzzer plan_pipeline_fuzzer
             block_decoder_fuzzer page_options_fuzzer)
build="${DOGPOP_FUZZ_BUILD_DIR:-$root/build-fuzz}"
scratch="${DOGPOP_FUZZ_SCRATCH:-$build/fuzz-runs}"

"$root/scripts/install-deps.sh"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DDOGPOP_WERROR=ON -DDOGPOP_BUILD_FUZZERS=ON -DDOGPOP_BUILD_TESTS=OFF \
  -DDOGPOP_BUILD_EXAMPLES=OFF -DDOGPOP_BUILD_PYTHON=OFF -DDOGPOP_BUILD_R=OFF \
  -DDOGPOP_BUILD_WINDOWS=OFF -DDOGPOP_BUILD_CLI=ON >"$build.configure.log"
cmake --build "$build" -j "${DOGPOP_FUZZ_BUILD_JOBS:-8}" --target "${harnesses[@]}"

# The readers of what a user hands over (survey and settings files, the
# page's options) keep within the survey file's documented limit, 256 MiB
# (DOGPOP_SURVEY_FILE_MAX_BYTES), on any input, inputs up to 64 KiB long;
# the pipelines that fit and report get room for their results.
readers=" survey_reader_fuzzer settings_reader_fuzzer page_options_fuzzer "
limits() {
  if [[ "$readers" == *" $1 "* ]]; then echo "-rss_limit_mb=256 -max_len=65536"; else echo "-rss_limit_mb=2048"; fi
}
# AddressSanitizer holds 256 MB of freed memory back by default, to catch a
# use after free: for the readers 16 MB, so that their RSS is their own.
quarantine() {
  if [[ "$readers" == *" $1 "* ]]; then echo ":quarantine_size_mb=16"; fi
}

export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
pids=()
for h in "${harnesses[@]}"; do
  rm -rf "$scratch/$h"
  mkdir -p "$scratch/$h/new"
  # -rss_limit_mb and -timeout: a run that eats memory or hangs on one input
  # counts as a fault too.
  # shellcheck disable=SC2046
  (cd "$scratch/$h" && export ASAN_OPTIONS="$ASAN_OPTIONS$(quarantine "$h")" &&
    "$build/fuzz/$h" -max_total_time="$seconds" -timeout=25 $(limits "$h") \
      -print_final_stats=1 new "$root/fuzz/corpus/$h" >log.txt 2>&1) &
  pids+=($!)
done
failed=0
for i in "${!harnesses[@]}"; do
  h="${harnesses[$i]}"
  if wait "${pids[$i]}"; then status=ok; else status=FAILED; failed=1; fi
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$scratch/$h/log.txt")"
  echo "fuzz $h: $status, ${runs:-?} executions in ${seconds} s"
  if [ "$status" = FAILED ]; then
    tail -n 40 "$scratch/$h/log.txt"
    ls "$scratch/$h"/crash-* "$scratch/$h"/leak-* "$scratch/$h"/timeout-* "$scratch/$h"/oom-* 2>/dev/null || true
  fi
done
exit "$failed"
