#!/usr/bin/env bash
# Builds the test suite with sanitizers and runs it.
#   scripts/sanitize.sh address   AddressSanitizer + UBSan, the whole suite
#   scripts/sanitize.sh thread    ThreadSanitizer, the threading tests
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"

kind="${1:-address}"
case "$kind" in
    address) sanitizers="address,undefined"; filter="*" ;;
    thread)  sanitizers="thread"; filter="Threading*:Processor*:Editor*" ;;
    *) echo "usage: $0 address|thread" >&2; exit 2 ;;
esac

build="$VORNIX_ROOT/build-$kind"
"$VORNIX_ROOT/scripts/install-deps.sh" clang libclang-rt-14-dev
CC=clang CXX=clang++ cmake -S "$VORNIX_ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVORNIX_SANITIZE="$sanitizers" -DVORNIX_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j2 --target vornix_tests

runner=()
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
    runner=(xvfb-run -a)
fi

# allocator_may_return_null: tests refuse the delay's memory on purpose and expect
# the allocation to fail, not the sanitizer's allocator to abort.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:allocator_may_return_null=1"
"${runner[@]}" "$build/tests/vornix_tests" --gtest_filter="$filter"
