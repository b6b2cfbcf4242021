#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/) with clang, AddressSanitizer (leaks included)
# and UndefinedBehaviorSanitizer in build-fuzz/, and runs each for a fixed time from
# its seed corpus (fuzz/corpus/<target>/) on inputs of up to 4 KB, then a third of
# that time from inputs at and just past the target's size limit, which it may grow
# further. Fails on the first finding; the input that caused it is kept in
# build-fuzz/findings/.
#
#   tools/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]     (default: 12 s, all six)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-12}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(text_file settings_file wav_file county_list render_char
  contest_definition)
build="$here/build-fuzz"
# The most each reader accepts, in bytes (the county list's first byte picks the list).
declare -A limit=([text_file]=2097152 [settings_file]=2097152 [county_list]=2097153
  [wav_file]=16777216 [contest_definition]=262144)

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DDASHWREN_FUZZ=ON -DDASHWREN_TESTS=OFF -DDASHWREN_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=offscreen
mkdir -p "$build/findings"
# fuzz TARGET SECONDS MAX_LEN FOLDER...: new inputs go to the first folder.
fuzz() {
  local t=$1 s=$2 len=$3
  shift 3
  echo "fuzz_$t: ${s} s, inputs up to $len bytes"
  if ! "$build/fuzz/fuzz_$t" -max_total_time="$s" -max_len="$len" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=0 -artifact_prefix="$build/findings/$t-" \
      "$@" >"$build/fuzz_$t.log" 2>&1; then
    tail -n 60 "$build/fuzz_$t.log"
    echo "fuzz_$t found a fault; the input is in $build/findings/" >&2
    exit 1
  fi
  grep -E "^#[0-9]+ *DONE" "$build/fuzz_$t.log" || tail -n 1 "$build/fuzz_$t.log"
}
for t in "${targets[@]}"; do
  # The seeds in the source tree stay as they are.
  mkdir -p "$build/corpus/$t"
  fuzz "$t" "$seconds" 4096 "$build/corpus/$t" "$here/fuzz/corpus/$t"
  [ -n "${limit[$t]:-}" ] || continue
  # A seed padded to the limit and one byte past it.
  large="$build/large/$t"
  rm -rf "$large" && mkdir -p "$large"
  seed=$(find "$here/fuzz/corpus/$t" -type f | sort | head -n 1)
  for n in "${limit[$t]}" "$((limit[$t] + 1))"; do
    cp "$seed" "$large/$n" && truncate -s "$n" "$large/$n"
  done
  fuzz "$t" "$(((seconds + 2) / 3))" "$((limit[$t] + 65536))" -len_control=0 "$large"
done
