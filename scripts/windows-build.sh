#!/usr/bin/env bash
# Cross-compiles the given targets for Windows x64 with MinGW-w64 into
# ./build-windows (PELMORA_WINDOWS_BUILD_DIR), after building the static
# libraries JUCE and the state reader need there (scripts/windows-deps.sh).
# Used by scripts/windows.sh and scripts/release.sh.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${PELMORA_WINDOWS_BUILD_DIR:-$root/build-windows}"
jobs="${PELMORA_JOBS:-2}"
juce_dir="${PELMORA_JUCE_DIR:-/usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5}"

"$root/scripts/setup.sh" test

mapfile -t dep_prefixes < <(PELMORA_JOBS="$jobs" "$root/scripts/windows-deps.sh" "$build/deps")
deps="$(IFS=';'; echo "${dep_prefixes[*]}")"

cached_deps=""
if [[ -f "$build/CMakeCache.txt" ]]; then
    cached_deps="$(sed -n 's/^PELMORA_WINDOWS_DEPS:STRING=//p' "$build/CMakeCache.txt")"
fi
if [[ ! -f "$build/build.ninja" || "$cached_deps" != "$deps" ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -Wno-dev \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
        -DJUCE_DIR="$juce_dir" \
        -DPELMORA_WINDOWS_DEPS="$deps" \
        -UPELMORA_JPEG_INCLUDE_DIR -UPELMORA_PNG_INCLUDE_DIR -UPELMORA_JPEG_LIBRARY -UPELMORA_PNG_LIBRARY \
        -UPELMORA_EXPAT_INCLUDE_DIR -UPELMORA_EXPAT_LIBRARY
fi

targets=()
for target in "$@"; do
    targets+=(--target "$target")
done
cmake --build "$build" --parallel "$jobs" "${targets[@]}"
