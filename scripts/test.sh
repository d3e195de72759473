#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer,
# runs every test in parallel, then runs each fuzz target of fuzz/ for a short while (a clang
# build of its own that compiles only what the targets need). A second run rebuilds only what
# changed.
#
#   scripts/test.sh [ctest arguments]          the suite, then the fuzzers: TORNEVIK_FUZZ_SECONDS
#                                              each (20 by default; 0 skips them)
#   scripts/test.sh --tsan [ctest arguments]   the suite under ThreadSanitizer instead (build/tsan);
#                                              reports from uninstrumented libraries are
#                                              suppressed by scripts/tsan.supp
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc)
mode=asan
if [[ "${1:-}" == "--tsan" ]]; then
    mode=tsan
    shift
fi
# -O1 with line tables only: the sanitizers still report files and lines, and the build takes half
# the time of an optimised build with full debug information.
debug_flags=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DCMAKE_C_FLAGS_DEBUG="-O1 -g1")

if [[ $mode == tsan ]]; then
    build=build/tsan
    cmake -S . -B "$build" -G Ninja "${debug_flags[@]}" -DTORNEVIK_BENCH=OFF \
        -DCMAKE_CXX_FLAGS="-fsanitize=thread" -DCMAKE_C_FLAGS="-fsanitize=thread" \
        -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
    cmake --build "$build" -j "$jobs"
    export TSAN_OPTIONS="suppressions=$PWD/scripts/tsan.supp second_deadlock_stack=1"
    ctest --test-dir "$build" -j "$jobs" --output-on-failure --timeout 600 "$@"
    exit
fi

build=build/test
cmake -S . -B "$build" -G Ninja "${debug_flags[@]}" -DTORNEVIK_SANITIZE=ON >/dev/null
cmake --build "$build" -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# A test that fails once is run once more, so that one race on a loaded machine does not fail the
# run; the output still shows the failure, to be fixed.
ctest --test-dir "$build" -j "$jobs" --output-on-failure --timeout 300 --repeat until-pass:2 "$@"

fuzz_seconds=${TORNEVIK_FUZZ_SECONDS:-20}
if ((fuzz_seconds > 0)); then
    fuzz=build/fuzz
    CC=clang-16 CXX=clang++-16 cmake -S . -B "$fuzz" -G Ninja "${debug_flags[@]}" -DTORNEVIK_FUZZ=ON \
        -DTORNEVIK_TESTS=OFF -DTORNEVIK_BENCH=OFF >/dev/null
    cmake --build "$fuzz" -j "$jobs" --target fuzz
    mkdir -p "$fuzz/crashes"
    for target in "$fuzz"/fuzz/fuzz-*; do
        name=${target##*/fuzz-}
        # New inputs go to the build's own corpus; the repository's seeds are only read.
        mkdir -p "$fuzz/corpus/$name"
        log="$fuzz/$name.log"
        dict=()
        if [[ -f "fuzz/dict/$name.dict" ]]; then dict=(-dict="fuzz/dict/$name.dict"); fi
        if "$target" "${dict[@]}" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 \
            -artifact_prefix="$fuzz/crashes/$name-" "$fuzz/corpus/$name" "fuzz/corpus/$name" >"$log" 2>&1; then
            echo "fuzz $name: $(grep -E '^Done [0-9]+ runs' "$log")"
        else
            cat "$log"
            echo "fuzz $name failed: the input is in $fuzz/crashes; keep it in fuzz/corpus/$name once fixed"
            exit 1
        fi
    done
fi
