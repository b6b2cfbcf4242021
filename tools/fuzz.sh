#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/) with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz/, and runs each for a fixed time from
# its seed corpus (fuzz/corpus/<target>/). Fails on the first finding; the input
# that caused it is kept in build-fuzz/findings/.
#
#   tools/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]     (default: 12 s, all five)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-12}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(text_file settings_file wav_file county_list render_char)
build="$here/build-fuzz"

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DDASHWREN_FUZZ=ON -DDASHWREN_TESTS=OFF -DDASHWREN_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=offscreen
mkdir -p "$build/findings"
for t in "${targets[@]}"; do
  # New inputs go to a scratch folder; the seeds in the source tree stay as they are.
  scratch="$build/corpus/$t"
  mkdir -p "$scratch"
  echo "fuzz_$t: ${seconds} s"
  if ! "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=0 -artifact_prefix="$build/findings/$t-" \
      "$scratch" "$here/fuzz/corpus/$t" >"$build/fuzz_$t.log" 2>&1; then
    tail -n 60 "$build/fuzz_$t.log"
    echo "fuzz_$t found a fault; the input is in $build/findings/" >&2
    exit 1
  fi
  grep -E "^#[0-9]+ *DONE" "$build/fuzz_$t.log" || tail -n 1 "$build/fuzz_$t.log"
done
