#!/usr/bin/env bash
# Configures (once) and builds the project in Release into ./build. Arguments are
# targets (all when none). PELMORA_TESTS=1 configures the tests and benchmarks in,
# PELMORA_TESTS=0 out; without it a new build folder leaves them out and an
# existing one keeps what it has.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${PELMORA_BUILD_DIR:-$root/build}"

options=()
case "${PELMORA_TESTS:-}" in
    1) options+=(-DPELMORA_BUILD_TESTS=ON) ;;
    0) options+=(-DPELMORA_BUILD_TESTS=OFF) ;;
esac

if [[ ! -f "$build/CMakeCache.txt" ]]; then
    [[ -z "${PELMORA_TESTS:-}" ]] && options+=(-DPELMORA_BUILD_TESTS=OFF)
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "${options[@]}" >/dev/null
elif ((${#options[@]})); then
    cmake -S "$root" -B "$build" "${options[@]}" >/dev/null
fi

targets=()
for target in "$@"; do
    targets+=(--target "$target")
done
cmake --build "$build" --parallel "$(nproc)" "${targets[@]}"
