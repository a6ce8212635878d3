#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time
# (FUZZ_SECONDS, default 60, each) on a copy of its corpus kept in the repository:
# the mark readers, the calibration-file reader and the serial command path.
# Exits non-zero when a fuzzer finds a crash; the input that caused it is kept
# in the build folder's fuzz-artifacts/<target>/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${FUZZ_SECONDS:-60}"
jobs="${JOBS:-$(nproc)}"

# target, folder under tests/ holding it and its fuzz/corpus, longest input
# (the calibration corpus holds a file of elements nested 30,000 deep, 210 KB)
fuzzers=(
    "fuzz_mark_lines marks 4096"
    "fuzz_calibration_file calibration 262144"
    "fuzz_serial_commands remote 8192"
)

"$root/scripts/install-deps.sh"

# Every library the targets link is instrumented for coverage and checked.
. "$root/scripts/compiler-cache.sh"
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
cmake -S "$root" -B "$build" "${cache_flags[@]}" \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVISTREL_BUILD_FUZZ=ON -DVISTREL_BUILD_BENCH=OFF \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags"
targets=()
for fuzzer in "${fuzzers[@]}"; do
    read -r target _ _ <<<"$fuzzer"
    targets+=("$target")
done
cmake --build "$build" --target "${targets[@]}" -j "$jobs"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1"
# intercept_tls_get_addr=0: see tests/CMakeLists.txt (a sanitizer fault that kills the leak check now and then).
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
for fuzzer in "${fuzzers[@]}"; do
    read -r target folder longest <<<"$fuzzer"
    artifacts="$build/fuzz-artifacts/$target"
    mkdir -p "$artifacts" "$work/$target"
    cp -r "$root/tests/$folder/fuzz/corpus" "$work/$target/corpus"
    echo "== $target: $seconds s"
    # Absolute paths: a target may work in a folder of its own.
    (cd "$work/$target" && "$build/tests/$folder/$target" \
        -max_total_time="$seconds" -max_len="$longest" -timeout=10 -rss_limit_mb=4096 \
        -artifact_prefix="$artifacts/" -print_final_stats=1 \
        "$work/$target/corpus")
done
