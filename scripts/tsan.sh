#!/usr/bin/env bash
# Builds the camera, capture, remote and app tests with ThreadSanitizer in a
# build folder of its own (TSAN_BUILD_DIR, default build-tsan) and runs them;
# any report fails the run. tests/tsan.supp names the libraries it cannot see
# into; the tests whose threads Qt starts also get tests/tsan-qt-threads.supp,
# since Qt's own locks are invisible to it (see there).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TSAN_BUILD_DIR:-$root/build-tsan}"
jobs="${JOBS:-$(nproc)}"
folders=(camera capture remote app)
# The camera library's tests run threads of their own and nothing of Qt's.
own_threads='^test_korvid2_'

"$root/scripts/install-deps.sh"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVISTREL_TSAN=ON -DVISTREL_BUILD_BENCH=OFF

# Only the tests of these folders, and what they link.
tests=()
for folder in "${folders[@]}"; do
    while read -r name; do
        tests+=("$name")
    done < <(cd "$build/tests/$folder" && ctest -N | sed -n 's/^ *Test *#[0-9]*: //p')
done
cmake --build "$build" --target "${tests[@]}" -j "$jobs"

qt_threads="$build/tsan-qt-threads.supp"
cat "$root/tests/tsan.supp" "$root/tests/tsan-qt-threads.supp" > "$qt_threads"
options="halt_on_error=1 second_deadlock_stack=1"

status=0
for folder in "${folders[@]}"; do
    cd "$build/tests/$folder"
    TSAN_OPTIONS="$options suppressions=$root/tests/tsan.supp" \
        ctest --output-on-failure -j "$jobs" -R "$own_threads" --no-tests=ignore || status=1
    TSAN_OPTIONS="$options suppressions=$qt_threads" \
        ctest --output-on-failure -j "$jobs" -E "$own_threads" --no-tests=ignore || status=1
done
exit $status
