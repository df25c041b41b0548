#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UBSan on) and runs
# each for the given number of seconds (default 600) on its seed corpus.
# usage: scripts/fuzz.sh [SECONDS] [TARGET]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"

seconds="${1:-600}"
only="${2:-}"
build="$VORNIX_ROOT/build-fuzz"

"$VORNIX_ROOT/scripts/install-deps.sh" clang libclang-rt-14-dev
CC=clang CXX=clang++ cmake -S "$VORNIX_ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVORNIX_FUZZ=ON -DVORNIX_SANITIZE=address,undefined -DVORNIX_BUILD_TESTS=OFF -DVORNIX_BUILD_BENCHMARKS=OFF >/dev/null

for corpus in "$VORNIX_ROOT"/fuzz/corpus/*/; do
    name="$(basename "$corpus")"
    [ -n "$only" ] && [ "$only" != "$name" ] && continue
    cmake --build "$build" -j2 --target "vornix_${name}_fuzzer"

    # New inputs the fuzzer finds go to a scratch copy; the seeds in git stay small.
    work="$build/corpus-$name"
    mkdir -p "$work"
    echo "fuzzing $name for $seconds s"
    "$build/fuzz/vornix_${name}_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
        -print_final_stats=1 "$work" "$corpus"
done
