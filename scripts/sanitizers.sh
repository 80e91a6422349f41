#!/usr/bin/env bash
# The sanitizer builds, each in a folder of its own beside ./build, with JUCE compiled
# under the same sanitizer (the project compiles JUCE once per build folder):
#   build-asan  clang, AddressSanitizer + UndefinedBehaviorSanitizer (libFuzzer's coverage
#               where a state block travels): every test of ctest (the unit tests and pelmora-validate
#               --level 1), then the fuzzers of the plug-in's state restore and of the
#               renderer's --state reader, each for a bounded time
#   build-tsan  clang, ThreadSanitizer: the concurrency tests
# Usage: scripts/sanitizers.sh [asan] [fuzz] [tsan]   (all three when none is named)
# PELMORA_FUZZ_SECONDS sets each fuzzer's time (45 by default), PELMORA_JOBS the build
# jobs (2). The fuzz corpus grows in build-asan/fuzz-corpus from run to run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${PELMORA_JOBS:-2}"
fuzz_seconds="${PELMORA_FUZZ_SECONDS:-45}"
suppressions="$root/tests/sanitizers"
display=(xvfb-run -a -s "-screen 0 1920x1080x24")

steps=("$@")
((${#steps[@]})) || steps=(asan fuzz tsan)

# The host and the plug-in module each carry a private copy of JUCE, so the same
# global names exist twice by design; ASan's ODR check would flag every one.
export ASAN_OPTIONS="detect_odr_violation=0:detect_leaks=1:strict_init_order=1:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$suppressions/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$suppressions/ubsan.supp"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$suppressions/tsan.supp"

# Reports name their functions only through llvm-symbolizer, and the suppressions
# match those names: without it every suppressed report would stop the run.
command -v llvm-symbolizer >/dev/null || { echo "llvm-symbolizer not found (Debian package llvm)" >&2; exit 1; }

elapsed() { echo "$(( $(date +%s) - $1 )) s"; }

configure() {
    local folder="$1" flags="$2"
    shift 2
    mkdir -p "$folder"
    cmake -S "$root" -B "$folder" -G Ninja \
            -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
            -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
            -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
            -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
            -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags" \
            -DCMAKE_MODULE_LINKER_FLAGS="$flags" \
            "$@" >"$folder/configure.log" || { cat "$folder/configure.log"; return 1; }
}

asan_folder="$root/build-asan"
# The fuzzers' coverage is added only where a state block travels (tests/fuzz/CMakeLists.txt).
asan_flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"

build_asan() {
    local start; start=$(date +%s)
    configure "$asan_folder" "$asan_flags" -DPELMORA_FUZZERS=ON
    cmake --build "$asan_folder" --parallel "$jobs"
    echo "sanitizers: ASan+UBSan build took $(elapsed "$start")"
}

run_asan() {
    build_asan
    local start; start=$(date +%s)
    # Ardour is not built with the sanitizers: it cannot load a module that needs
    # their run-time, so the Ardour checks run in the plain build only.
    (cd "$asan_folder" && "${display[@]}" ctest --output-on-failure --timeout 1800 -LE ardour)
    echo "sanitizers: ASan+UBSan tests took $(elapsed "$start")"
}

# One fuzzer for PELMORA_FUZZ_SECONDS, seeded with the committed corpus of real states;
# it keeps what it finds in build-asan/fuzz-corpus/<name>.
fuzz_one() {
    local name="$1" fuzzer="$asan_folder/tests/fuzz/$1"
    local corpus="$asan_folder/fuzz-corpus/$name" log="$asan_folder/$name.log"
    mkdir -p "$corpus" "$asan_folder/fuzz-artifacts"
    local start; start=$(date +%s)
    if ! "$fuzzer" "$corpus" "$root/tests/fuzz/corpus/state" \
            -dict="$root/tests/fuzz/state.dict" -max_len=16384 -timeout=10 -rss_limit_mb=4096 \
            -max_total_time="$fuzz_seconds" -print_final_stats=1 \
            -artifact_prefix="$asan_folder/fuzz-artifacts/$name-" >"$log" 2>&1; then
        tail -n 60 "$log"
        echo "sanitizers: $name found a fault; the input is in $asan_folder/fuzz-artifacts"
        return 1
    fi
    local runs; runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "sanitizers: $name ran ${runs:-?} inputs in $(elapsed "$start") without a fault"
}

# The build runs every time (seconds when nothing changed), so the fuzzers never
# run on code older than the tree's.
run_fuzz() {
    build_asan
    fuzz_one pelmora_state_fuzzer
    if [[ -x "$asan_folder/tests/fuzz/pelmora_render_state_fuzzer" ]]; then
        fuzz_one pelmora_render_state_fuzzer
    fi
}

run_tsan() {
    local folder="$root/build-tsan" start; start=$(date +%s)
    configure "$folder" "-fsanitize=thread -fno-omit-frame-pointer"
    cmake --build "$folder" --parallel "$jobs" --target pelmora_concurrency_tests
    echo "sanitizers: TSan build took $(elapsed "$start")"
    start=$(date +%s)
    (cd "$folder" && "${display[@]}" ctest --output-on-failure --timeout 1800 --no-tests=error -L concurrency)
    echo "sanitizers: TSan tests took $(elapsed "$start")"
}

for step in "${steps[@]}"; do
    case "$step" in
        asan) run_asan ;;
        fuzz) run_fuzz ;;
        tsan) run_tsan ;;
        *) echo "unknown step: $step (asan, fuzz or tsan)" >&2; exit 2 ;;
    esac
done
